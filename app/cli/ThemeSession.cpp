/*
 * While a ThemeSession lives, message boxes are sent to a text stream and counted. load compares
 * the count before and after LoadThemeFile to tell a reported error from a quiet load.
 */
#include "app/cli/ThemeSession.h"

namespace vt::cli {

class ThemeSession::StreamMessageBox final : public MessageBoxService {
public:
    explicit StreamMessageBox(QTextStream& err)
        : m_err(err)
    {
    }
    int show(const QString& text, int style, const QString& title) override
    {
        ++shown;
        m_err << (title.isEmpty() ? kApplicationTitle : title) << ": " << text << Qt::endl;
        // Answers No to a yes/no box and Ok to any other, so the loader never waits for input.
        return asksYesNo(style) ? No : Ok;
    }
    int shown = 0;

private:
    QTextStream& m_err;
};

ThemeSession::ThemeSession(QTextStream& err)
    : m_messages(err)
{
}

ThemeSession::~ThemeSession() = default;

bool ThemeSession::load(const QString& path, basGeneral::PictureList& pictures)
{
    const int before = m_messages->shown;
    basGeneral::LoadThemeFile(path, pictures);
    return m_messages->shown == before;
}

} // namespace vt::cli

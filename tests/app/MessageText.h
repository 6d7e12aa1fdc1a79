#pragma once

#include <QString>
#include <QTextBoundaryFinder>

#include <vector>

namespace vt::test {

// A message as a person reads it: without the invisible word joiners that keep words whole.
inline QString readable(QString text)
{
    return text.remove(QChar(0x2060));
}

// Whether a line of the text may break anywhere inside an occurrence of `word` (as it reads).
inline bool breaksInside(const QString& text, const QString& word)
{
    QString shown;
    std::vector<qsizetype> rawIndex;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != QChar(0x2060)) {
            shown += text[i];
            rawIndex.push_back(i);
        }
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = shown.indexOf(word); at >= 0; at = shown.indexOf(word, at + 1)) {
        const qsizetype first = rawIndex[static_cast<std::size_t>(at)];
        const qsizetype last = rawIndex[static_cast<std::size_t>(at + word.size() - 1)];
        for (qsizetype position = first + 1; position <= last; ++position) {
            breaks.setPosition(position);
            if (breaks.isAtBoundary())
                return true;
        }
    }
    return false;
}

} // namespace vt::test

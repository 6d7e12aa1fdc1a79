/*
 * Tracks the innermost live LoadBudget in a file-wide pointer. Each constructor saves the previous
 * pointer and installs itself, and its destructor restores the saved one, so budgets must end in
 * reverse order of their creation.
 */
#include "platform/LoadBudget.h"

#include "platform/RuntimeError.h"

#include <algorithm>
#include <utility>

namespace vt {

namespace {

// Loads run on the GUI thread only; the innermost open budget is the one charged.
LoadBudget* g_current = nullptr;

} // namespace

LoadBudget::LoadBudget(QString fileName, std::int64_t limit)
    : m_fileName(std::move(fileName))
    , m_limit(limit)
    , m_outer(g_current)
{
    g_current = this;
}

LoadBudget::~LoadBudget()
{
    g_current = m_outer;
}

LoadBudget* LoadBudget::current()
{
    return g_current;
}

void LoadBudget::charge(std::int64_t width, std::int64_t height)
{
    const std::int64_t pixels = std::max<std::int64_t>(0, width) * std::max<std::int64_t>(0, height);
    // Comparing with m_limit - m_used keeps the sum from overflowing. With a limit of 100 and 60
    // used, 8 x 5 = 40 is accepted and brings the total to 100, after which 1 x 1 is refused.
    if (pixels > m_limit - m_used) {
        // With an item set, the message reads "picture 9 of " followed by the file name.
        const QString item = m_item.isEmpty() ? QString() : m_item + QStringLiteral(" of ");
        throw RuntimeError(RuntimeError::OutOfMemory,
                           QStringLiteral("Out of memory: %1%2 needs %3 x %4 pixels, which would bring it past "
                                          "the limit of %5 pixels (%6 Mpx) for one file")
                               .arg(item, m_fileName)
                               .arg(width)
                               .arg(height)
                               .arg(m_limit)
                               .arg(m_limit / (1024 * 1024)));
    }
    m_used += pixels;
}

} // namespace vt

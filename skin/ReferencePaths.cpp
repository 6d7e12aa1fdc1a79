/*
 * Holds one process-wide flag that each ScopedReferencePaths guard sets and later restores to the
 * value it found, so guards can nest.
 */
#include "skin/ReferencePaths.h"

#include <utility>

namespace vt::basGeneral::detail {

namespace {
bool& forced()
{
    static bool value = false;
    return value;
}
} // namespace

bool referencePathsForced()
{
    return forced();
}

ScopedReferencePaths::ScopedReferencePaths()
    : m_previous(std::exchange(forced(), true))
{
}

ScopedReferencePaths::~ScopedReferencePaths()
{
    // Restoring the saved value rather than false keeps an outer guard in force when an inner one
    // ends.
    forced() = m_previous;
}

} // namespace vt::basGeneral::detail

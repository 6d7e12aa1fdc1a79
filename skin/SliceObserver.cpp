/*
 * Keeps one listener in a function-local static; each guard swaps its own in and restores the
 * previous one when destroyed, so nested guards unwind in order.
 */
#include "skin/SliceObserver.h"

#include <utility>

namespace vt::basGeneral::detail {

namespace {
SliceListener& listener()
{
    static SliceListener installed;
    return installed;
}
} // namespace

ScopedSliceObserver::ScopedSliceObserver(SliceListener l)
    : m_previous(std::exchange(listener(), std::move(l)))
{
}

ScopedSliceObserver::~ScopedSliceObserver()
{
    listener() = std::move(m_previous);
}

void reportSlice(const SliceCall& call)
{
    if (const SliceListener& l = listener())
        l(call);
}

} // namespace vt::basGeneral::detail

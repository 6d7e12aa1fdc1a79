#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <functional>

// A seam for tests: the composer reports each slice it hands to BlitPart to the observer installed
// here, just before the call. Nothing is installed in the program.
namespace vt::basGeneral::detail {

struct SliceCall {
    std::int32_t xDest, yDest, wDest, hDest;
    std::int32_t xSrc, ySrc, wSrc, hSrc;
    gdi::COLORREF maskColour;
    std::int16_t smooth;
    bool operator==(const SliceCall&) const = default;
};

using SliceListener = std::function<void(const SliceCall&)>;

// Installs a listener for the guard's lifetime and puts the previous one back afterwards.
class ScopedSliceObserver {
public:
    explicit ScopedSliceObserver(SliceListener listener);
    ~ScopedSliceObserver();
    ScopedSliceObserver(const ScopedSliceObserver&) = delete;
    ScopedSliceObserver& operator=(const ScopedSliceObserver&) = delete;

private:
    SliceListener m_previous;
};

// Tells the installed listener, if any, about one slice.
void reportSlice(const SliceCall& call);

} // namespace vt::basGeneral::detail

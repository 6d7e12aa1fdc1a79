#pragma once

#include "platform/gdi/Rect.h"

#include <ostream>

// Readable failure messages for the gdi value types in GoogleTest expectations.
namespace gdi {

inline std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Size& s)
{
    return out << s.width << " x " << s.height;
}

inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << r.location() << " " << r.size();
}

} // namespace gdi

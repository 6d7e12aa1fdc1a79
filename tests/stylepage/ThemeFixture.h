#pragma once

#include "support/BmpFixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

// Theme files made by code for the style page and the designer: every picture is a solid 40 x 20
// bitmap of its own colour, so a preview or a composed face of any size shows exactly that colour.
namespace vt::test {

// Picture i's colour 0x00BBGGRR: blue 120 and the red and green bytes walking with i. No key colour
// has blue 120, and the bytes never form the pair "BM".
inline gdi::COLORREF themeColour(int i)
{
    const auto red = static_cast<gdi::COLORREF>(20 + i % 200);
    const auto green = static_cast<gdi::COLORREF>(200 - i % 100);
    return (120u << 16) | (green << 8) | red;
}

inline int themeMarginY(int i)
{
    return i % 7 + 1;
}
inline int themeMarginX(int i)
{
    return i % 5 + 2;
}

inline void appendUInt32(QByteArray& bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFFu));
}

// A theme file of `count` pictures: a 12-byte header of our own, then one record per picture.
inline QByteArray themeBytes(int count)
{
    QByteArray bytes("TESTTHEME\0\0\0", 12);
    for (int i = 1; i <= count; ++i) {
        appendUInt32(bytes, static_cast<quint32>(themeMarginY(i)));
        appendUInt32(bytes, static_cast<quint32>(themeMarginX(i)));
        const QByteArray bitmap = solidBmp(40, 20, themeColour(i));
        if (containsBm(bitmap, 2))
            throw std::logic_error("a fixture bitmap holds the pair BM");
        bytes.append(bitmap);
    }
    return bytes;
}

inline void writeTheme(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(themeBytes(count)) < 0)
        throw std::runtime_error("cannot write a fixture theme");
}

} // namespace vt::test

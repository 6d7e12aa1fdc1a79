#pragma once

#include <QString>

#include <array>

namespace vt {

// The text Skin_Cords: eight numbers W,H,X1,Y1,X2,Y2,X3,Y3 separated by commas.
class SkinCords {
public:
    static constexpr int kFields = 8;

    // The number at the start of a field, as the runtime's Val reads it: blanks are skipped, an
    // optional sign, digits with "." as the decimal point and an optional exponent; whatever follows
    // is ignored, and a field without a number reads 0.
    static double leadingNumber(const QString& field);
    // The fields of a text as numbers; fields after the eighth are dropped and missing ones read 0.
    static std::array<double, kFields> read(const QString& text);
    // A number as written back: whole numbers without a decimal point ("60"), others in the
    // shortest form that reads back the same.
    static QString number(double value);
};

} // namespace vt

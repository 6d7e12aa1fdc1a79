#pragma once

#include "platform/LoadBudget.h"
#include "platform/Numbers.h"
#include "platform/controls/PropertyBag.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace vt {

// One control of a form: its name, its type (the class name, such as "ctlButton" or "Label"), its
// position and size in twips, and its property bag.
struct ControlRecord {
    QString name;
    QString type;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    PropertyBag properties;
};

// The controls of one form, in the order they were saved (which is the order to create them in).
struct FormData {
    std::vector<ControlRecord> controls;
    // The control of that name (compared without regard to case), or nullptr.
    const ControlRecord* find(const QString& name) const;
};

// Reads and writes form files: JSON documents of the form
//   { "format": "vantrel-form", "version": 1,
//     "controls": [ { "name": ..., "type": ..., "left": ..., "top": ..., "width": ..., "height": ...,
//                     "properties": [ { "key": ..., "type": ..., "value": ... }, ... ] } ] }
// with property types "int16", "int32", "boolean", "text", "font" (an object with "family",
// "size" in points, "bold", "italic", "underline", "strikeout"), "picture" (a base64 BMP, "" for
// an empty picture) and "nothing". Control names must be unique (without regard to case).
//
// Reading is all or nothing: a damaged document (not JSON, cut short, a missing or mistyped field,
// a number out of range, bad base64, a picture that is no BMP) raises RuntimeError 321 whose
// description names the file and what is wrong, and returns no half-read form. Writing goes
// through writeOutputFile (platform/files/OutputFile.h): a regular file is replaced atomically, so
// a failed write leaves the former file untouched, and a device or FIFO is written, never replaced.
//
// Hostile files are bounded: the file is read as data (platform/files/DataFile.h: a regular file
// of at most 256 MB); names, types, keys and font families hold at most 255 characters and texts
// (captions) at most 64 Ki characters; positions and sizes lie within 16384 pixels (245760
// twips); and the controls' areas and the pictures share one LoadBudget, whose excess raises
// RuntimeError(OutOfMemory) naming the file, the control or picture and the limit. Reading takes
// time linear in the file.
class FormFile {
public:
    static constexpr qsizetype kMaxNameLength = 255;
    static constexpr qsizetype kMaxTextLength = 64 * 1024;
    // A control as far out and as large as the largest picture side, in twips.
    static constexpr std::int32_t kMaxTwips = LoadBudget::kMaxSide * num::kTwipsPerPixel;

    static FormData read(const QString& path);
    // The controls' areas and the pictures share one budget of `pixelLimit` pixels.
    static FormData parse(const QByteArray& json, const QString& sourceName,
                          std::int64_t pixelLimit = LoadBudget::kPixelLimit);
    static QByteArray serialize(const FormData& form);
    static void write(const QString& path, const FormData& form);
};

} // namespace vt

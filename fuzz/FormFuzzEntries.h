#pragma once

// The entry function of the form reader's harness, shared with the test that replays its seed corpus
// and reproducers in the normal suite. It takes arbitrary bytes and returns whether the reader's
// promises held; a crash, a hang or a sanitizer report is a finding as well. The caller provides a
// QGuiApplication (offscreen is enough; fonts need one).
#include "platform/RuntimeError.h"
#include "platform/controls/FormFile.h"
#include "platform/gdi/Gdi.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vt::fuzz {

// Reads the bytes as a form file. A refusal is a RuntimeError; a form that is read keeps the
// limits on sizes and names, writes out and reads back to the same controls, and gives back every
// bitmap when it goes.
inline bool readFormBytes(const std::uint8_t* data, std::size_t size)
{
    const std::size_t objectsBefore = gdi::liveObjectCount();
    bool kept = true;
    try {
        const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        const FormData form = FormFile::parse(bytes, QStringLiteral("fuzz.vfm"));
        for (const ControlRecord& c : form.controls)
            kept = kept && c.width >= 0 && c.height >= 0 && c.width <= FormFile::kMaxTwips
                && c.height <= FormFile::kMaxTwips && std::max(-c.left, c.left) <= FormFile::kMaxTwips
                && std::max(-c.top, c.top) <= FormFile::kMaxTwips && !c.name.isEmpty()
                && c.name.size() <= FormFile::kMaxNameLength;
        const FormData back = FormFile::parse(FormFile::serialize(form), QStringLiteral("back.vfm"));
        kept = kept && back.controls.size() == form.controls.size();
        for (std::size_t i = 0; kept && i < form.controls.size(); ++i) {
            const ControlRecord& a = form.controls[i];
            const ControlRecord& b = back.controls[i];
            kept = a.name == b.name && a.type == b.type && a.left == b.left && a.top == b.top && a.width == b.width
                && a.height == b.height && a.properties.entries().size() == b.properties.entries().size();
        }
    } catch (const RuntimeError&) {
    }
    return kept && gdi::liveObjectCount() == objectsBefore;
}

} // namespace vt::fuzz

#pragma once

// The entry function of the design host's harness, shared with the test that replays its seed
// corpus and reproducers in the normal suite. It takes arbitrary bytes and returns whether the
// design host's promises held; a crash, a hang or a sanitizer report is a finding as well. The
// caller provides a QApplication (offscreen is enough) and quiet services (a silent message box,
// an idle pump).
#include "button/ctlButton.h"
#include "designer/DesignSurface.h"
#include "platform/RuntimeError.h"
#include "platform/controls/FormFile.h"
#include "platform/gdi/Gdi.h"
#include "skin/BusyGate.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vt::fuzz {

// Loads the bytes as a form into a design surface, then gives each button in turn a new size near
// its own (held to a few hundred pixels, so that the harness looks for faults, not for memory).
// A load that fails leaves the surface empty; a resize that fails leaves the form exactly as it
// was and the drawing flag clear; nothing outlives the surface.
inline bool designFormBytes(const std::uint8_t* data, std::size_t size)
{
    FormData form;
    try {
        form = FormFile::parse(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
            QStringLiteral("fuzz.vfm"));
    } catch (const RuntimeError&) {
        return true;
    }
    const std::size_t objectsBefore = gdi::liveObjectCount();
    bool kept = true;
    {
        DesignSurface surface;
        try {
            surface.load(form);
        } catch (const RuntimeError&) {
            return surface.buttons().isEmpty() && surface.formData().controls.empty();
        }
        const QList<ctlButton*> buttons = surface.buttons();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            ctlButton* button = surface.buttons().value(i);
            if (!button)
                return false;
            surface.select(button);
            const auto near = [&](std::int32_t twips, std::size_t salt) {
                const std::int32_t step = 15 * static_cast<std::int32_t>(1 + (size + salt) % 7);
                return std::clamp<std::int32_t>(twips + step, 15, 4500);
            };
            const QByteArray before = FormFile::serialize(surface.formData());
            try {
                surface.resizeSelection(near(button->Width(), 0), near(button->Height(), 3));
            } catch (const RuntimeError&) {
                kept = kept && FormFile::serialize(surface.formData()) == before && basGeneral::SubBusy == 0;
            }
        }
    }
    basGeneral::SubBusy = 0;
    basGeneral::GeneralBusy = 0;
    return kept && gdi::liveObjectCount() == objectsBefore;
}

} // namespace vt::fuzz

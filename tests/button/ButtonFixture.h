#pragma once

#include "button/ctlButton.h"
#include "platform/controls/CursorWindow.h"
#include "support/ServiceDoubles.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace vt::test {

// A picture of one colour (0x00BBGGRR), made by code.
inline PicturePtr solidPicture(int width, int height, gdi::COLORREF colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(gdi::GetRValue(colour), gdi::GetGValue(colour), gdi::GetBValue(colour)));
    return Picture::fromImage(image);
}

// A button of 2295 x 495 twips (153 x 33 pixels) with its notifications and clicks recorded, the
// services replaced by doubles and the cursor steered by hand. The clock runs a second per read,
// so a wait on a flag that is never cleared ends at once.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
    {
        services.clock.step = 1000;
        button = std::make_unique<ctlButton>();
        button->setObjectName(QStringLiteral("cmd_desbloquear"));
        button->Move(0, 0, 2295, 495);
        QObject::connect(button.get(), &UserControl::propertyChanged,
                         [this](const QString& name) { notified << name; });
        QObject::connect(button.get(), &ctlButton::Click, [this] { ++clicks; });
    }

    gdi::COLORREF pixel(int x, int y) const { return gdi::GetPixel(button->hDC(), x, y); }

    // Pixels of the surface with exactly this colour.
    int count(gdi::COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < button->surface().pixelHeight(); ++y)
            for (int x = 0; x < button->surface().pixelWidth(); ++x)
                n += pixel(x, y) == colour ? 1 : 0;
        return n;
    }

    ScopedServices services;
    ScopedCursorWindow cursor;
    std::unique_ptr<ctlButton> button;
    QStringList notified;
    int clicks = 0;
};

} // namespace vt::test

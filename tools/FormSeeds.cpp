/*
 * Builds form-file seeds in memory. button and label fill ControlRecords with typed PropertyBag
 * values. form wraps the records in FormData and serialises them with FormFile, while raw passes
 * hand-written JSON through unchanged. formSeeds returns inputs for the reader's normal paths.
 * formReproducers returns margins that overflow and controls of huge sizes.
 */
#include "tools/FormSeeds.h"

#include "platform/BmpWriter.h"
#include "platform/Picture.h"
#include "platform/controls/DefaultFont.h"
#include "platform/controls/FormFile.h"

#include <QImage>

namespace vt::tools {

namespace {

using V = PropertyValue;

PicturePtr face(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The face is encoded as a BMP and read back with fromBmp, so the picture goes through the
    // same decoder as a stored face.
    image.setPixel(0, 0, qRgb(255, 0, 255)); // the key colour in the corner, as faces have it
    return Picture::fromBmp(bmpFromImage(image));
}

// A skinned button of 8 x 4 pixel faces (120 x 60 twips) with the given Skin_Cords.
ControlRecord button(const QString& name, const QString& cords, std::int32_t width = 120, std::int32_t height = 60)
{
    ControlRecord record;
    record.name = name;
    record.type = QStringLiteral("ctlButton");
    // The default size is 120 x 60 twips, which at 15 twips a pixel matches the 8 x 4 pixel faces.
    record.left = 120;
    record.top = 240;
    record.width = width;
    record.height = height;
    PropertyBag& bag = record.properties;
    // The properties together use the font, int16, int32, text, boolean and picture value types.
    bag.WriteProperty(QStringLiteral("Font"), V::font(defaultFont()));
    bag.WriteProperty(QStringLiteral("theme_file_no"), V::int16(2));
    bag.WriteProperty(QStringLiteral("theme_no"), V::int16(1));
    bag.WriteProperty(QStringLiteral("Forecolor"), V::int32(0));
    bag.WriteProperty(QStringLiteral("Caption"), V::text(QStringLiteral("Go")));
    bag.WriteProperty(QStringLiteral("Enabled"), V::int32(-1));
    bag.WriteProperty(QStringLiteral("ToolbarMode"), V::boolean(false));
    bag.WriteProperty(QStringLiteral("PicState1"), V::picture(face(8, 4, qRgb(40, 90, 160))));
    bag.WriteProperty(QStringLiteral("PicState2"), V::picture(face(8, 4, qRgb(60, 110, 180))));
    bag.WriteProperty(QStringLiteral("PicState3"), V::picture(face(8, 4, qRgb(20, 70, 140))));
    bag.WriteProperty(QStringLiteral("Skin_Cords"), V::text(cords));
    return record;
}

ControlRecord label(const QString& name, std::int32_t width, std::int32_t height)
{
    ControlRecord record;
    record.name = name;
    record.type = QStringLiteral("Label");
    record.width = width;
    record.height = height;
    record.properties.WriteProperty(QStringLiteral("Caption"), V::text(QStringLiteral("Choose a drive")));
    // An empty picture and a default-built value give the reader two more cases.
    record.properties.WriteProperty(QStringLiteral("Picture"), V::picture(Picture::empty()));
    record.properties.WriteProperty(QStringLiteral("Tag"), V());
    return record;
}

QByteArray form(std::vector<ControlRecord> controls)
{
    FormData data;
    // Only the control list is set; every other FormData field keeps its default.
    data.controls = std::move(controls);
    return FormFile::serialize(data);
}

// A document written by hand, for what serialize would never write.
QByteArray raw(const char* json)
{
    return QByteArray(json);
}

} // namespace

std::vector<Seed> formSeeds()
{
    // plain_button is written by hand: it has a Backcolor, a theme_no of -1, and no faces or
    // Skin_Cords.
    return {
        {QStringLiteral("empty.vfm"), form({})},
        {QStringLiteral("button_and_label.vfm"),
         form({label(QStringLiteral("lbl_info"), 3000, 255),
               button(QStringLiteral("cmd_ok"), QStringLiteral("120,60,2,2,2,2,2,2"))})},
        {QStringLiteral("two_buttons.vfm"),
         form({button(QStringLiteral("a"), QStringLiteral("120,60,0,0,3,1,2,2")),
               button(QStringLiteral("b"), QStringLiteral("300,90,4,4,4,4,4,4"), 300, 90)})},
        {QStringLiteral("plain_button.vfm"),
         raw(R"({"format":"vantrel-form","version":1,"controls":[{"name":"b","type":"ctlButton","left":0,"top":0,)"
             R"("width":1200,"height":400,"properties":[{"key":"Caption","type":"text","value":"Plain"},)"
             R"({"key":"Backcolor","type":"int32","value":255},{"key":"theme_no","type":"int16","value":-1}]}]})")},
    };
}

std::vector<Seed> formReproducers()
{
    // The first two Skin_Cords numbers repeat the button's size in twips. 3000000000 is above the
    // int32 maximum of 2147483647, 1e308 sits in the fifth field, and 245760 twips is 16384 pixels
    // at 15 twips a pixel.
    return {
        // Margins beyond 32 bits raised the overflow error in the middle of a resize, which ended
        // the designer.
        {QStringLiteral("overflow_margin.vfm"),
         form({button(QStringLiteral("b"), QStringLiteral("120,60,3000000000,2,2,2,2,2"))})},
        {QStringLiteral("overflow_second_face.vfm"),
         form({button(QStringLiteral("b"), QStringLiteral("120,60,2,2,1e308,2,2,2"))})},
        // A label 15,000,000 twips square kept the designer painting its grid for ever.
        {QStringLiteral("huge_label.vfm"),
         raw(R"({"format":"vantrel-form","version":1,"controls":[{"name":"l","type":"Label","left":0,"top":0,)"
             R"("width":15000000,"height":15000000,"properties":[]}]})")},
        // A button 16384 pixels square took gigabytes for its surface and faces.
        {QStringLiteral("huge_button.vfm"),
         form({button(QStringLiteral("b"), QStringLiteral("245760,245760,2,2,2,2,2,2"), 245760, 245760)})},
    };
}

} // namespace vt::tools

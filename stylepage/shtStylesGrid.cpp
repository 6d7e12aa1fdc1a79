// The preview grid of the style page: building it from the loaded theme, composing each preview,
// the hover and press effects, applying a style to the selected buttons, and scrolling.
#include "stylepage/shtStyles.h"

#include "platform/Numbers.h"
#include "platform/ScopeGuard.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/services/Services.h"
#include "skin/SkinComposer.h"
#include "skin/SkinLayout.h"
#include "skin/ThemeFormat.h"
#include "stylepage/StyleTarget.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Also used as the gap between rows in placeStyle, and added to the scroll maximum in
// updateScrollRange.
constexpr std::int32_t kGap = 50;           // twips between the boxes of the grid
constexpr std::int32_t kBottomMargin = 150; // content below the last row
constexpr std::int32_t kStylesPerRow = 4;
// The highest picture index with margins: RenderPreview leaves any index above it empty, and
// styleIsComplete refuses a style whose third picture would pass it.
constexpr int kLastMarginIndex = static_cast<int>(basGeneral::themeFormat::kMaxPictures);

// The whole-number part of a tag, as the style's first picture index (0 for a tag without one).
int tagNumber(const QString& tag)
{
    bool ok = false;
    // Trimming lets " 7 " read as 7, and a tag such as "7.9" floors to 7. Text that is not a
    // number, or a non-finite value, gives 0, which styleIsComplete refuses.
    const double value = tag.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? static_cast<int>(std::floor(value)) : 0;
}

} // namespace

// Pictures come in threes from index 1 (normal, hover, pressed), so style k starts at picture 1 +
// 3k. With 10 pictures (last 9), style 0 takes 1 to 3, style 1 starts at 4 and style 2 at 7, and
// the loop stops at 10. With 8 pictures, style 2 still loads at 7, and its hover and pressed faces
// stay empty.
void shtStyles::ShowStyles()
{
    // Fewer than two pictures means no style at all; the return comes before the guard, so
    // Picture3 and File1 are left untouched.
    const int last = static_cast<int>(m_ThemePictures.size()) - 1;
    if (last < 1)
        return;
    // Picture3 is hidden and File1 disabled while the grid is built, and back whichever way it ends.
    m_Picture3->hide();
    m_File1->setEnabled(false);
    const ScopeGuard restore([this] {
        m_Picture3->show();
        m_File1->setEnabled(true);
    });
    PictureBox& normal0 = (*m_State1)(0);
    PictureBox& hover0 = (*m_State2)(0);
    PictureBox& pressed0 = (*m_State3)(0);
    normal0.hide();
    pressed0.hide();
    hover0.hide();

    // The three arrays may reach different bounds, so the highest bound is walked and each array
    // unloads only the elements it has; element 0 is kept and reused.
    const int highest = std::max({m_State1->UBound(), m_State2->UBound(), m_State3->UBound()});
    for (int i = 1; i <= highest; ++i) {
        for (ControlArray* boxes : {m_State1, m_State2, m_State3})
            if (boxes->exists(i))
                boxes->Unload(i);
    }

    normal0.show();
    hover0.show();
    pressed0.show();
    normal0.setBackColor(BackColor());
    hover0.setBackColor(BackColor());
    pressed0.setBackColor(BackColor());
    // The hover and pressed faces sit exactly on the normal one, which is raised so that it shows
    // until a mouse event raises another face.
    hover0.Move(normal0.Left(), normal0.Top(), hover0.Width(), hover0.Height());
    pressed0.Move(normal0.Left(), normal0.Top(), pressed0.Width(), pressed0.Height());
    normal0.raise();
    // Index 1 must be drawn first: only that call takes the preview size from box 0 and sizes
    // Picture1, and every later preview is drawn at that size.
    RenderPreview(1, normal0);
    RenderPreview(2, hover0);
    RenderPreview(3, pressed0);
    // The tag holds the style's first picture index, which tagNumber reads back when the style is
    // pressed.
    normal0.setTag(QStringLiteral("1"));
    describePreview(0);

    int k = 1;
    for (int first = 4; first <= last; first += 3, ++k) {
        for (ControlArray* boxes : {m_State1, m_State2, m_State3}) {
            boxes->Load(k);
            (*boxes)(k).show();
        }
        // placeStyle positions from element k - 1, which the previous pass has already placed.
        placeStyle(k);
        PictureBox& normal = (*m_State1)(k);
        normal.raise();
        normal.setBackColor(BackColor());
        (*m_State2)(k).setBackColor(BackColor());
        (*m_State3)(k).setBackColor(BackColor());
        normal.setTag(QString::number(first));
        RenderPreview(first, normal);
        RenderPreview(first + 1, (*m_State2)(k));
        RenderPreview(first + 2, (*m_State3)(k));
        describePreview(k);
    }
    // Runs after the last style is loaded, since the range comes from the element at UBound.
    updateScrollRange();
}

// Each style goes one gap to the right of the previous one, and every fourth starts a row. So k =
// 4 goes below style 3 at style 0's left edge, and k = 5 goes right of it. All three faces get the
// same spot.
void shtStyles::placeStyle(int k)
{
    const PictureBox& previous = (*m_State1)(k - 1);
    std::int32_t top = previous.Top();
    std::int32_t left = previous.Left() + previous.Width() + kGap;
    if (k % kStylesPerRow == 0) {
        top = previous.Top() + previous.Height() + kGap;
        left = (*m_State1)(0).Left();
    }
    for (ControlArray* boxes : {m_State1, m_State2, m_State3}) {
        PictureBox& box = (*boxes)(k);
        box.Move(left, top, box.Width(), box.Height());
    }
}

// Picture2 holds the grid and Picture3 shows part of it. If Picture3 is 3000 twips high and the
// last preview ends at 4000, Picture2 becomes 4150 and the maximum is 4150 + 50 - 3000 = 1200.
void shtStyles::updateScrollRange()
{
    const PictureBox& lastNormal = (*m_State1)(m_State1->UBound());
    const std::int32_t bottom = lastNormal.Top() + lastNormal.Height();
    if (bottom <= m_Picture3->Height()) {
        m_Picture2->setHeight(m_Picture3->Height());
        m_VScroll1->setMax(0);
    } else {
        m_Picture2->setHeight(bottom + kBottomMargin);
        m_VScroll1->setMax(num::toInt16(static_cast<double>(m_Picture2->Height() + kGap - m_Picture3->Height())));
    }
    // A lower maximum has pulled the value down with it; the content follows the value shown.
    m_Picture2->setTop(-m_VScroll1->Value());
}

// Draws the picture into the hidden Picture1 at the preview size with that picture's margins, then
// gives Picture1's image to the box.
void shtStyles::RenderPreview(std::int32_t index, PictureBox& box)
{
    const bool inRange = index >= 1 && index <= kLastMarginIndex;
    if (index == 1) {
        m_PreviewHeight = num::toInt32(static_cast<double>(box.Height()));
        m_PreviewWidth = num::toInt32(static_cast<double>(box.Width()));
        m_Picture1->setWidth(m_PreviewWidth);
        m_Picture1->setHeight(m_PreviewHeight);
    }
    // The index must be within the margin range and within the loaded list, and must hold a
    // picture.
    const bool present = inRange && static_cast<std::size_t>(index) < m_ThemePictures.size()
        && holdsPicture(m_ThemePictures[static_cast<std::size_t>(index)]);
    if (!present) {
        // A picture the theme does not have leaves its box empty.
        box.setPicture(nullptr);
        return;
    }
    // Margins are stored in pixels and passed in twips.
    std::int32_t marginX = basGeneral::MarginX[static_cast<std::size_t>(index)] * num::kTwipsPerPixel;
    std::int32_t marginY = basGeneral::MarginY[static_cast<std::size_t>(index)] * num::kTwipsPerPixel;
    m_Picture1->Cls();
    ScreenInfo& screen = services().screen();
    basGeneral::DrawSkin(m_ThemePictures[static_cast<std::size_t>(index)], m_Picture1->hDC(), marginX, marginY,
                         m_PreviewWidth, m_PreviewHeight, 0, BackColor(),
                         {screen.twipsPerPixelX(), screen.twipsPerPixelY()});
    box.setPicture(m_Picture1->Image());
}

// For first 7, pictures 7, 8 and 9 must all be loaded and 9 must not pass kLastMarginIndex; a tag
// read as 0 fails at once.
bool shtStyles::styleIsComplete(int first) const
{
    if (first < 1 || first + 2 > kLastMarginIndex)
        return false;
    for (int i = first; i <= first + 2; ++i) {
        if (static_cast<std::size_t>(i) >= m_ThemePictures.size()
            || !holdsPicture(m_ThemePictures[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

// Builds the default skin width and height, then the X and Y margin in twips of each of the three
// pictures: eight numbers in all. It reads the margin tables without a range check, so
// State_MouseDown calls it only after styleIsComplete.
QString shtStyles::skinCords(int first) const
{
    QString cords = QStringLiteral("%1,%2").arg(basGeneral::kDefaultSkinWidth).arg(basGeneral::kDefaultSkinHeight);
    for (int i = first; i <= first + 2; ++i) {
        const auto at = static_cast<std::size_t>(i);
        cords += QStringLiteral(",%1,%2")
                     .arg(basGeneral::MarginX[at] * num::kTwipsPerPixel)
                     .arg(basGeneral::MarginY[at] * num::kTwipsPerPixel);
    }
    return cords;
}

// Any button shows the pressed face; only the left button (1) applies the style.
void shtStyles::State_MouseDown(int Index, int Button)
{
    (*m_State3)(Index).raise();
    if (Button != 1)
        return;
    if (SelectedControls().isEmpty()) {
        // Nothing would change: the page says why instead of staying silent.
        setCaption(services().application().title() + kNothingSelected);
        return;
    }
    // Index is the grid position, while the tag gives the first picture: grid element 2 carries
    // tag 7.
    const int first = tagNumber((*m_State1)(Index).Tag());
    if (!styleIsComplete(first))
        return;
    const QString cords = skinCords(first);
    const auto file = static_cast<std::int16_t>(m_File1->ListIndex());
    const auto at = static_cast<std::size_t>(first);
    // Selected controls without a style target are skipped. Each other one gets the three
    // pictures, the margins, the theme file's list index and the grid index.
    for (QObject* control : SelectedControls()) {
        if (StyleTarget* target = styleTargetOf(control))
            target->SetSkin(m_ThemePictures[at], m_ThemePictures[at + 1], m_ThemePictures[at + 2], cords, file,
                            static_cast<std::int16_t>(Index), false);
    }
    // The caption names the style now applied, as it names the one found when the page opened.
    skipOnError([&] {
        setCaption(services().application().title() + QStringLiteral(" - Theme File Selected : ") + m_File1->FileName()
                   + QStringLiteral(" , Style Selected : ") + QString::number(Index));
    });
}

// Keeps one hovered style at a time: moving onto another style raises the previous style's normal
// face again, and a null from element() skips that step.
void shtStyles::State_MouseMove(int Index)
{
    (*m_State2)(Index).raise();
    if (m_LastHover != Index) {
        if (PictureBox* previous = m_State1->element(m_LastHover))
            previous->raise();
        m_LastHover = Index;
    }
}

void shtStyles::State_MouseUp(int Index)
{
    (*m_State1)(Index).raise();
}

void shtStyles::VScroll1_Change()
{
    m_Picture2->setTop(-m_VScroll1->Value());
}

} // namespace vt

// Moving and sizing the selected buttons, from the keyboard, the size boxes and the mouse.
#include "designer/DesignSurface.h"

#include "button/ctlButton.h"
#include "designer/SelectionOverlay.h"
#include "designer/SurfaceMetrics.h"
#include "platform/services/ErrorReport.h"
#include "skin/BusyGate.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace vt {

using namespace surface;

void DesignSurface::resizeSelection(std::optional<std::int32_t> newWidth, std::optional<std::int32_t> newHeight)
{
    // The selected buttons as they are, to put back if composing one of them fails half-way: a
    // button that raised an error in the middle of recomposing its faces is rebuilt from its record,
    // so the form stays exactly as it was.
    const QList<ctlButton*> selected = selection();
    std::vector<std::pair<std::size_t, ControlRecord>> before;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].button && selected.contains(m_entries[i].button.data()))
            before.emplace_back(i, recordOf(m_entries[i]));

    bool changed = false;
    try {
        for (ctlButton* button : selected) {
            const std::int32_t width = newWidth.value_or(button->Width());
            const std::int32_t height = newHeight.value_or(button->Height());
            if (button->Width() == width && button->Height() == height)
                continue;
            nameChange(QStringLiteral("Size"));
            button->Move(button->Left(), button->Top(), width, height);
            changed = true;
        }
    } catch (...) {
        // The failed composition left the drawing flag set; the rebuilt buttons would wait on it.
        basGeneral::SubBusy = 0;
        m_changeName.clear();
        for (const auto& [index, record] : before)
            restoreButton(index, record);
        fitToControls();
        selectionUpdated();
        throw;
    }
    if (!changed)
        return;
    fitToControls();
    m_overlay->update();
    emit modified();
}

void DesignSurface::moveSelection(std::int32_t dx, std::int32_t dy)
{
    bool changed = false;
    for (ctlButton* button : selection()) {
        const std::int32_t left = std::max(0, button->Left() + dx);
        const std::int32_t top = std::max(0, button->Top() + dy);
        if (left == button->Left() && top == button->Top())
            continue;
        button->Move(left, top, button->Width(), button->Height());
        changed = true;
    }
    if (!changed)
        return;
    nameChange(QStringLiteral("Move"));
    fitToControls();
    m_overlay->update();
    emit geometryChanged();
    emit modified();
}

bool DesignSurface::startsResize(const QPoint& at)
{
    for (ctlButton* button : selection()) {
        const int corner = SelectionOverlay::gripAt(button->geometry(), at);
        if (corner >= 0) {
            m_corner = corner;
            return true;
        }
    }
    return false;
}

void DesignSurface::beginDrag(const QPoint& at)
{
    m_drag = startsResize(at) ? Drag::Resize : Drag::Move;
    m_dragOrigin = at;
    m_dragChanged = false;
    m_dragStart.clear();
    for (ctlButton* button : selection())
        m_dragStart.push_back({button, button->Left(), button->Top(), button->Width(), button->Height()});
    setFocus(Qt::MouseFocusReason);
}

void DesignSurface::dragTo(const QPoint& at)
{
    if (m_drag == Drag::None)
        return;
    // A resize recomposes the faces and lets waiting events run; the moves that arrive meanwhile
    // only leave their point, and the latest one is applied when the step in hand is done.
    m_pendingDrag = at;
    m_hasPendingDrag = true;
    if (m_placing)
        return;
    m_placing = true;
    const auto done = qScopeGuard([this] { m_placing = false; });
    while (m_hasPendingDrag && m_drag != Drag::None) {
        m_hasPendingDrag = false;
        placeDragged(m_pendingDrag);
    }
}

void DesignSurface::dragThroughEvent(const std::function<void()>& step)
{
    // A size a button cannot take ends the drag where it stands; the error is shown and the
    // designer goes on.
    if (!reportErrors(step)) {
        m_drag = Drag::None;
        m_dragStart.clear();
        m_hasPendingDrag = false;
        fitToControls();
        emit geometryChanged();
        emit modified();
    }
}

void DesignSurface::placeDragged(const QPoint& at)
{
    const auto dx = static_cast<std::int32_t>(at.x() - m_dragOrigin.x()) * num::kTwipsPerPixel;
    const auto dy = static_cast<std::int32_t>(at.y() - m_dragOrigin.y()) * num::kTwipsPerPixel;
    const bool leftSide = m_corner == 0 || m_corner == 2;
    const bool topSide = m_corner == 0 || m_corner == 1;
    for (const DragStart& start : m_dragStart) {
        if (!start.button)
            continue;
        std::int32_t left = start.left;
        std::int32_t top = start.top;
        std::int32_t width = start.width;
        std::int32_t height = start.height;
        if (m_drag == Drag::Move) {
            left = std::max(0, start.left + dx);
            top = std::max(0, start.top + dy);
        } else {
            // The opposite corner stays where it was.
            width = std::max(kSmallestSide, leftSide ? start.width - dx : start.width + dx);
            height = std::max(kSmallestSide, topSide ? start.height - dy : start.height + dy);
            if (leftSide)
                left = std::max(0, start.left + start.width - width);
            if (topSide)
                top = std::max(0, start.top + start.height - height);
        }
        ctlButton& button = *start.button;
        if (left == button.Left() && top == button.Top() && width == button.Width() && height == button.Height())
            continue;
        button.Move(left, top, width, height);
        m_dragChanged = true;
    }
    m_overlay->update();
    emit geometryChanged();
}

void DesignSurface::endDrag()
{
    if (m_drag == Drag::None)
        return;
    const bool resized = m_drag == Drag::Resize;
    m_drag = Drag::None;
    m_dragStart.clear();
    if (!m_dragChanged)
        return;
    nameChange(resized ? QStringLiteral("Size") : QStringLiteral("Move"));
    fitToControls();
    emit modified();
}

} // namespace vt

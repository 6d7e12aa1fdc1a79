#include "designer/DesignSurface.h"

#include "button/ctlButton.h"
#include "designer/SelectionOverlay.h"
#include "platform/Numbers.h"
#include "platform/services/ErrorReport.h"
#include "skin/BusyGate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <utility>

namespace vt {

namespace {

const QString kButtonType = QStringLiteral("ctlButton");
constexpr std::int32_t kMinimumWidth = 7515; // twips: a small window's client area
constexpr std::int32_t kMinimumHeight = 4725;
constexpr std::int32_t kBorder = 600;
constexpr std::int32_t kNewButtonStep = 240;
constexpr std::int32_t kSmallestSide = num::kTwipsPerPixel;
constexpr std::int32_t kArrowStep = num::kTwipsPerPixel;
constexpr std::int32_t kShiftArrowStep = 8 * num::kTwipsPerPixel;
// The largest extent of the surface: controls as far out and as large as a form file allows.
constexpr std::int64_t kLargestSurface = 2LL * FormFile::kMaxTwips + kBorder;

int pixels(std::int32_t twips)
{
    return num::twipsToPixels(static_cast<double>(twips));
}

} // namespace

DesignSurface::DesignSurface(QWidget* parent)
    : QWidget(parent)
    , m_overlay(new SelectionOverlay(this))
{
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    fitToControls();
    describeForScreenReaders();
}

void DesignSurface::load(const FormData& form)
{
    clear();
    try {
        for (const ControlRecord& record : form.controls) {
            Entry entry {record, nullptr};
            if (record.type.compare(kButtonType, Qt::CaseInsensitive) == 0)
                entry.button = placeButton(record);
            m_entries.push_back(std::move(entry));
        }
    } catch (...) {
        // Nothing half-loaded stays on show.
        clear();
        fitToControls();
        throw;
    }
    fitToControls();
    m_overlay->raise();
    describePaintedControls();
    update();
}

void DesignSurface::clear()
{
    clearSelection();
    for (Entry& entry : m_entries)
        delete entry.button.data(); // parent-owned widgets of the former form
    m_entries.clear();
}

ctlButton* DesignSurface::placeButton(const ControlRecord& record)
{
    auto button = std::unique_ptr<ctlButton>(createButton(record.name));
    // The size comes first: a button whose properties are read afterwards shows its stored faces
    // as they are, without composing them again.
    button->Move(record.left, record.top, record.width, record.height);
    button->ReadProperties(record.properties);
    connect(button.get(), &ctlButton::propertyChanged, this, &DesignSurface::buttonPropertyChanged);
    button->Draw();
    button->show();
    return button.release(); // owned by the surface from here on
}

ControlRecord DesignSurface::recordOf(const Entry& entry)
{
    ControlRecord record = entry.record;
    if (entry.button) {
        ctlButton& button = *entry.button;
        record.left = button.Left();
        record.top = button.Top();
        record.width = button.Width();
        record.height = button.Height();
        record.properties.clear();
        button.WriteProperties(record.properties);
    }
    return record;
}

FormData DesignSurface::formData() const
{
    FormData form;
    for (const Entry& entry : m_entries)
        form.controls.push_back(recordOf(entry));
    return form;
}

QList<ctlButton*> DesignSurface::buttons() const
{
    QList<ctlButton*> list;
    for (const Entry& entry : m_entries)
        if (entry.button)
            list.append(entry.button.data());
    return list;
}

ctlButton* DesignSurface::button(const QString& name) const
{
    for (const Entry& entry : m_entries)
        if (entry.button && entry.record.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.button.data();
    return nullptr;
}

QList<ctlButton*> DesignSurface::selection() const
{
    QList<ctlButton*> list;
    for (const QPointer<ctlButton>& button : m_selection)
        if (button)
            list.append(button.data());
    return list;
}

void DesignSurface::select(ctlButton* button, bool toggle)
{
    if (!button)
        return;
    const auto found = std::find(m_selection.begin(), m_selection.end(), button);
    if (!toggle)
        m_selection = {QPointer<ctlButton>(button)};
    else if (found != m_selection.end())
        m_selection.erase(found);
    else
        m_selection.append(QPointer<ctlButton>(button));
    selectionUpdated();
}

void DesignSurface::clearSelection()
{
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    selectionUpdated();
}

ctlButton* DesignSurface::addButton()
{
    const QString name = freeButtonName();
    ctlButton* button = createButton(name);
    const auto offset = static_cast<std::int32_t>(buttons().size()) * kNewButtonStep;
    button->Move(120 + offset % 2400, 120 + offset % 2400, ctlButton::kNewWidth, ctlButton::kNewHeight);
    button->InitProperties();
    connect(button, &ctlButton::propertyChanged, this, &DesignSurface::buttonPropertyChanged);
    button->Draw();
    button->show();
    ControlRecord record;
    record.name = name;
    record.type = kButtonType;
    m_entries.push_back(Entry {std::move(record), button});
    fitToControls();
    m_overlay->raise();
    // The change is told before the new button is selected, so that a history sees the selection
    // it had.
    nameChange(QStringLiteral("Add Button"));
    emit modified();
    select(button);
    return button;
}

void DesignSurface::deleteSelection()
{
    const QList<ctlButton*> selected = selection();
    if (selected.isEmpty())
        return;
    nameChange(selected.size() == 1 ? QStringLiteral("Delete %1").arg(selected.first()->objectName())
                                    : QStringLiteral("Delete %1 Buttons").arg(selected.size()));
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return entry.button && selected.contains(entry.button.data()); }),
        m_entries.end());
    m_selection.clear();
    // The change is told before the selection, so that a history sees the selection it had; the
    // selection is told before the buttons go, so that nothing holds them any more.
    emit modified();
    selectionUpdated();
    for (ctlButton* button : selected)
        delete button;
    fitToControls();
    update();
}

void DesignSurface::nameChange(const QString& name)
{
    if (m_changeName.isEmpty())
        m_changeName = name;
}

QString DesignSurface::takeChangeName()
{
    return std::exchange(m_changeName, QString());
}

void DesignSurface::buttonPropertyChanged(const QString& property)
{
    static const QStringList kStyle {QStringLiteral("PicState1"), QStringLiteral("PicState2"),
                                     QStringLiteral("PicState3"), QStringLiteral("Skin_Cords")};
    if (kStyle.contains(property, Qt::CaseInsensitive))
        nameChange(QStringLiteral("Style"));
    else
        nameChange(property);
    emit modified();
}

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

void DesignSurface::restoreButton(std::size_t index, const ControlRecord& record)
{
    Entry& entry = m_entries[index];
    ctlButton* former = entry.button.data();
    ctlButton* button = placeButton(record);
    entry.button = button;
    for (QPointer<ctlButton>& selected : m_selection)
        if (selected == former)
            selected = button;
    delete former;
}

ctlButton* DesignSurface::createButton(const QString& name)
{
    auto* button = new ctlButton(this); // owned by the surface
    button->setObjectName(name);
    button->setDisplayName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    describeButton(*button, name, kButtonType);
    return button;
}

void DesignSurface::fitToControls()
{
    // Summed in 64 bits and held to the largest surface a form can need, whatever the records say.
    std::int64_t right = kMinimumWidth;
    std::int64_t bottom = kMinimumHeight;
    for (const Entry& entry : m_entries) {
        const ControlRecord& r = entry.record;
        const std::int64_t left = entry.button ? entry.button->Left() : r.left;
        const std::int64_t top = entry.button ? entry.button->Top() : r.top;
        const std::int64_t width = entry.button ? entry.button->Width() : r.width;
        const std::int64_t height = entry.button ? entry.button->Height() : r.height;
        right = std::max(right, left + width + kBorder);
        bottom = std::max(bottom, top + height + kBorder);
    }
    const auto clamp = [](std::int64_t twips) {
        return pixels(static_cast<std::int32_t>(std::min<std::int64_t>(twips, kLargestSurface)));
    };
    setMinimumSize(clamp(right), clamp(bottom));
    resize(std::max(width(), clamp(right)), std::max(QWidget::height(), clamp(bottom)));
}

void DesignSurface::selectionUpdated()
{
    QList<QWidget*> marked;
    for (ctlButton* button : selection())
        marked.append(button);
    m_overlay->setMarked(marked);
    announceSelection();
    emit selectionChanged();
}

QString DesignSurface::freeButtonName() const
{
    for (int n = 1;; ++n) {
        const QString name = kButtonType + QString::number(n);
        const bool taken = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
            return entry.record.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            return name;
    }
}

bool DesignSurface::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<ctlButton*>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return true;
        const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
        if (press->modifiers().testFlag(Qt::ControlModifier)) {
            select(button, true);
            return true;
        }
        // A grip of a selected button may lie over this one's edge: the grip wins.
        if (!startsResize(at) && !selection().contains(button))
            select(button);
        beginDrag(at);
        return true;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons().testFlag(Qt::LeftButton))
            dragTo(mapFromGlobal(move->globalPosition().toPoint()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton) {
            dragTo(mapFromGlobal(release->globalPosition().toPoint()));
            endDrag();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true; // at design time a button is placed and styled, not pressed
    case QEvent::Show:
        // A button draws itself when shown, and its drawing lets waiting events run; inside Qt's
        // showing of a whole window that can change the very list of widgets being shown. The
        // surface draws every button itself when it places it, so the notification is not needed.
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        m_overlay->update();
        return false;
    default:
        return false;
    }
}

void DesignSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (startsResize(at)) {
        beginDrag(at);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        clearSelection();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        dragThroughEvent([&] { dragTo(event->position().toPoint()); });
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragThroughEvent([&] {
        dragTo(event->position().toPoint());
        endDrag();
    });
}

void DesignSurface::keyPressEvent(QKeyEvent* event)
{
    const std::int32_t step = event->modifiers().testFlag(Qt::ShiftModifier) ? kShiftArrowStep : kArrowStep;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (selection().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    reportErrors([&] { moveSelection(dx, dy); });
}

void DesignSurface::paintEvent(QPaintEvent* event)
{
    // Only the part that needs painting is drawn, so a large form costs what its visible part does.
    const QRect visible = event->rect() & rect();
    QPainter painter(this);
    painter.setClipRect(visible);
    painter.fillRect(visible, palette().window());
    // A dotted grid of 120 twips, as form designers show it.
    painter.setPen(palette().color(QPalette::Mid));
    constexpr int kGrid = 8;
    for (int y = visible.top() - visible.top() % kGrid; y <= visible.bottom(); y += kGrid)
        for (int x = visible.left() - visible.left() % kGrid; x <= visible.right(); x += kGrid)
            painter.drawPoint(x, y);
    for (const Entry& entry : m_entries) {
        if (entry.button)
            continue;
        const ControlRecord& r = entry.record;
        const QRect frame(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
        if (!frame.adjusted(-1, -1, 1, 1).intersects(visible))
            continue;
        painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DashLine));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(frame.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1 (%2)").arg(r.name, r.type));
    }
}

} // namespace vt

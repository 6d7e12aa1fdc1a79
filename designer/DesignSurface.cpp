// The form on the surface: loading it, its buttons and their names, the selection, adding and
// deleting. Dragging and sizing are in DesignSurfaceArrange.cpp, the input and painting in
// DesignSurfaceInput.cpp.
#include "designer/DesignSurface.h"

#include "button/ctlButton.h"
#include "designer/SelectionOverlay.h"
#include "designer/SurfaceMetrics.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vt {

using namespace surface;

namespace {

// Record types are compared with this name without regard to case. It is also the prefix of new
// button names.
const QString kButtonType = QStringLiteral("ctlButton");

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

// Only records of the button type get a live widget. The other records are kept with a null button
// and are painted as frames.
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
    // The buttons that were just created would otherwise cover the selection marks.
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
    // If Move or ReadProperties throws, the unique_ptr deletes the half-made button before load's
    // handler clears the surface.
    auto button = std::unique_ptr<ctlButton>(createButton(record.name));
    // The size comes first: a button whose properties are read afterwards shows its stored faces
    // as they are, without composing them again.
    button->Move(record.left, record.top, record.width, record.height);
    button->ReadProperties(record.properties);
    // The signal is connected only after ReadProperties, so any propertyChanged emitted while the
    // bag is read is not heard.
    connect(button.get(), &ctlButton::propertyChanged, this, &DesignSurface::buttonPropertyChanged);
    button->Draw();
    button->show();
    return button.release(); // owned by the surface from here on
}

// A control without a widget is returned as it was read. For a button, the position, size and
// property bag are taken from the live widget and replace the stored ones.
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

// The first entry whose name matches without regard to case is returned. Controls that have no
// widget never match.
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

// Suppose the selection is {A,B}. Toggling B gives {A}, toggling C gives {A,C}, and a call without
// toggle gives just {button}. Listeners are notified in every case.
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
    // An empty selection stays quiet, with no signal sent.
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    selectionUpdated();
}

ctlButton* DesignSurface::addButton()
{
    const QString name = freeButtonName();
    ctlButton* button = createButton(name);
    // With n buttons already placed, the new one is offset by n times kNewButtonStep on both axes.
    // The offset is taken modulo 2400 twips, so placement wraps back to 120.
    const auto offset = static_cast<std::int32_t>(buttons().size()) * kNewButtonStep;
    button->Move(120 + offset % 2400, 120 + offset % 2400, ctlButton::kNewWidth, ctlButton::kNewHeight);
    button->InitProperties();
    connect(button, &ctlButton::propertyChanged, this, &DesignSurface::buttonPropertyChanged);
    button->Draw();
    button->show();
    ControlRecord record;
    record.name = name;
    record.type = kButtonType;
    // The record keeps only the name and type. The position and size are read from the widget by
    // recordOf.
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
    // The change is named "Delete ctlButton3" for one button, or "Delete 3 Buttons" for three.
    nameChange(selected.size() == 1 ? QStringLiteral("Delete %1").arg(selected.first()->objectName())
                                    : QStringLiteral("Delete %1 Buttons").arg(selected.size()));
    // Only entries whose button is selected are removed. The controls that are only painted are
    // kept.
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
    // The first name given wins until takeChangeName runs. For example, the property reports that
    // follow "Add Button" do not rename it.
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
    // SetSkin reports these four properties together, so they are collapsed into one "Style"
    // change.
    if (kStyle.contains(property, Qt::CaseInsensitive))
        nameChange(QStringLiteral("Style"));
    else
        nameChange(property);
    emit modified();
}

// The new button takes the former one's place in the entry and in the selection before the former
// one is deleted, so nothing is left pointing at it.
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
    // The surface filters the button's events, so presses select and drag it instead of pressing
    // it.
    button->installEventFilter(this);
    describeButton(*button, name, kButtonType);
    return button;
}

// Buttons give their live geometry, and other controls give their recorded values. For example,
// left 1000 and width 500 make the right edge at least 1500 + kBorder twips.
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
        // The value is clamped before it is narrowed to 32 bits, so a huge record cannot overflow.
        return pixels(static_cast<std::int32_t>(std::min<std::int64_t>(twips, kLargestSurface)));
    };
    setMinimumSize(clamp(right), clamp(bottom));
    // The surface only grows here. Its minimum size, however, may shrink.
    resize(std::max(width(), clamp(right)), std::max(QWidget::height(), clamp(bottom)));
}

// Only live buttons are marked. Screen readers are told of the change before selectionChanged is
// emitted.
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
    // The lowest number that no record uses is chosen, checked against the name of any control
    // without regard to case. For example, if ctlButton1 and ctlButton3 exist, the new name is
    // ctlButton2.
    for (int n = 1;; ++n) {
        const QString name = kButtonType + QString::number(n);
        const bool taken = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
            return entry.record.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            return name;
    }
}

} // namespace vt

/*
 * Holds a control array of picture boxes in a map sorted by index. Element 0 is borrowed from the
 * layout, Load creates later elements in its container and Unload deletes them. Every element's
 * mouse signals are sent again with its index first. Element 0 is added at construction and Unload
 * refuses it, so the map is never empty.
 */
#include "platform/controls/ControlArray.h"

#include "platform/RuntimeError.h"
#include "platform/controls/PictureBox.h"

namespace vt {

namespace {

[[noreturn]] void missing(int index)
{
    throw RuntimeError(RuntimeError::ElementMissing,
                       QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

} // namespace

ControlArray::ControlArray(PictureBox& first, QObject* parent)
    : QObject(parent)
{
    m_elements.emplace(0, &first);
    connectElement(0, first);
}

PictureBox& ControlArray::operator()(int index) const
{
    PictureBox* box = element(index);
    if (!box)
        missing(index);
    return *box;
}

PictureBox* ControlArray::element(int index) const
{
    const auto found = m_elements.find(index);
    return found == m_elements.end() ? nullptr : found->second;
}

int ControlArray::UBound() const
{
    // The last key of the sorted map is the highest index; with elements 0, 3 and 7, UBound is 7
    // while Count is 3.
    return m_elements.rbegin()->first;
}

void ControlArray::Load(int index)
{
    if (index < 0)
        missing(index);
    if (exists(index))
        throw RuntimeError(RuntimeError::AlreadyLoaded);
    const PictureBox& first = *m_elements.at(0);
    // Owned by element 0's container, as every element of the array is.
    auto* box = new PictureBox(first.parentWidget());
    box->copySettingsFrom(first);
    box->hide();
    box->raise();
    m_elements.emplace(index, box);
    connectElement(index, *box);
}

void ControlArray::Unload(int index)
{
    if (index == 0)
        throw RuntimeError(RuntimeError::DesignTimeElement);
    const auto found = m_elements.find(index);
    if (found == m_elements.end())
        missing(index);
    PictureBox* box = found->second;
    // Qt drops the box's connections to this array as the box is deleted, so no event arrives for
    // an unloaded index.
    m_elements.erase(found);
    delete box; // a parent-owned widget, removed from its container at once
}

void ControlArray::connectElement(int index, PictureBox& box)
{
    // The index is captured by value, so each element keeps reporting the index it was loaded at.
    connect(&box, &PictureBox::MouseDown, this,
            [this, index](int button, int shift, double x, double y) { emit MouseDown(index, button, shift, x, y); });
    connect(&box, &PictureBox::MouseMove, this,
            [this, index](int button, int shift, double x, double y) { emit MouseMove(index, button, shift, x, y); });
    connect(&box, &PictureBox::MouseUp, this,
            [this, index](int button, int shift, double x, double y) { emit MouseUp(index, button, shift, x, y); });
}

} // namespace vt

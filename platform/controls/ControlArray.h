#pragma once

#include <QObject>
#include <QString>

#include <map>

namespace vt {

class PictureBox;

// A control array of picture boxes (PictureBox): element 0 comes from the layout, further elements are created
// with Load and removed with Unload, as the runtime's Load and Unload statements do.
//
// - Load(index) creates a new element in element 0's container with element 0's settings (position,
//   size, colours, border, font, keeping of its drawing, tag and picture); it starts hidden, and it
//   is stacked in front of the elements made before it. Loading an index that is in use raises
//   RuntimeError 360, a negative index 340.
// - Unload(index) removes an element at once, so an element must not be unloaded from inside its
//   own event handler. Element 0 cannot be unloaded (RuntimeError 362); an index not in use raises
//   340.
// - The elements' mouse events arrive as the array's MouseDown, MouseMove and MouseUp with the
//   element's index first, then the button (1 left, 2 right, 4 middle), the shift state and the
//   position in twips.
class ControlArray : public QObject {
    Q_OBJECT
public:
    // Takes `first` as element 0 (the array does not own it: its container does).
    explicit ControlArray(PictureBox& first, QObject* parent = nullptr);

    // The element at an index; RuntimeError 340 when there is none.
    PictureBox& operator()(int index) const;
    // The element at an index, or null.
    PictureBox* element(int index) const;
    bool exists(int index) const { return element(index) != nullptr; }
    // The highest index in use.
    int UBound() const;
    int Count() const { return static_cast<int>(m_elements.size()); }

    void Load(int index);
    void Unload(int index);

signals:
    void MouseDown(int index, int button, int shift, double x, double y);
    void MouseMove(int index, int button, int shift, double x, double y);
    void MouseUp(int index, int button, int shift, double x, double y);

private:
    void connectElement(int index, PictureBox& box);

    std::map<int, PictureBox*> m_elements;
};

} // namespace vt

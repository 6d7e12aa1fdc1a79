#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace vt {

// Gives every control of the runtime an accessible interface (AccessibleControl): forms, user
// controls, images, labels, picture boxes, and any other widget that declared something of its own
// (AccessibleDeclaration). The role of a control that declares none is that of its kind: a form is
// a window (named by its caption), a label is static text, an image a graphic, a picture box a
// pane when it holds controls and a graphic when it does not, a user control a client area. List
// boxes, text boxes and scroll bars keep Qt's own interfaces, which already know what they are.
//
// Installed once at start, before the first window is built: Qt keeps an interface once it has
// made one, so a control asked about earlier keeps Qt's plain interface.
void installAccessibleFactory();

// The factory itself, as Qt calls it for each class of an object, most derived first.
QAccessibleInterface* accessibleControlFactory(const QString& className, QObject* object);

} // namespace vt

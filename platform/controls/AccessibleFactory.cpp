/*
 * Gives each runtime widget an AccessibleControl with a default role chosen by its kind, and
 * registers that chooser with Qt once. Qt calls the factory once per class of an object, and only
 * the call that names the most derived class gets an answer. The first kind matched, in the order
 * below, decides the role.
 */
#include "platform/controls/AccessibleFactory.h"

#include "platform/controls/AccessibleControl.h"
#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/Form.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/UserControl.h"

#include <QAccessible>
#include <QWidget>

namespace vt {

namespace {

bool holdsControls(const QWidget& widget)
{
    return widget.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace

QAccessibleInterface* accessibleControlFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Qt asks once per class of the object; answering at the most derived one is enough.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // A form is a Window only while it is top-level; placed inside another widget it is a Pane.
    if (qobject_cast<Form*>(widget))
        return new AccessibleControl(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Pane);
    if (qobject_cast<UserControl*>(widget))
        return new AccessibleControl(widget, QAccessible::Client);
    if (qobject_cast<Label*>(widget))
        return new AccessibleControl(widget, QAccessible::StaticText);
    if (qobject_cast<ImageControl*>(widget))
        return new AccessibleControl(widget, QAccessible::Graphic);
    if (qobject_cast<PictureBox*>(widget))
        return new AccessibleControl(widget, holdsControls(*widget) ? QAccessible::Pane : QAccessible::Graphic);
    // Other widgets get an interface only once they have a declaration; returning null leaves them
    // Qt's own interface.
    if (AccessibleDeclaration::find(widget))
        return new AccessibleControl(widget, QAccessible::Client);
    return nullptr;
}

void installAccessibleFactory()
{
    // The static initialiser runs on the first call only, so the factory is never registered
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleControlFactory);
        return true;
    }();
    (void)installed;
}

} // namespace vt

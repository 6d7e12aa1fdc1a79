/*
 * Holds the CursorWindowService that GetCursorPos and WindowFromPoint ask, starting with the Qt
 * implementation. install swaps in another service and hands back the former one, which
 * ScopedCursorWindow keeps and puts back when it ends.
 */
#include "platform/controls/CursorWindow.h"

#include <QApplication>
#include <QCursor>

namespace vt {

namespace {

std::unique_ptr<CursorWindowService>& slot()
{
    // The Qt implementation is made on first use, so current() finds a service even before any
    // install.
    static std::unique_ptr<CursorWindowService> service = std::make_unique<QtCursorWindow>();
    return service;
}

} // namespace

CursorWindowService& CursorWindowService::current()
{
    return *slot();
}

std::unique_ptr<CursorWindowService> CursorWindowService::install(std::unique_ptr<CursorWindowService> service)
{
    // A null service becomes a fresh Qt implementation, so the slot never holds null.
    if (!service)
        service = std::make_unique<QtCursorWindow>();
    std::swap(slot(), service);
    return service;
}

QPoint QtCursorWindow::cursorPos()
{
    return QCursor::pos();
}

QWidget* QtCursorWindow::windowFromPoint(const QPoint& screenPoint)
{
    return QApplication::widgetAt(screenPoint);
}

ScopedCursorWindow::ScopedCursorWindow()
{
    auto fixed = std::make_unique<FixedCursorWindow>();
    m_fixed = fixed.get();
    m_previous = CursorWindowService::install(std::move(fixed));
}

ScopedCursorWindow::~ScopedCursorWindow()
{
    CursorWindowService::install(std::move(m_previous));
}

QPoint GetCursorPos()
{
    return CursorWindowService::current().cursorPos();
}

QWidget* WindowFromPoint(const QPoint& screenPoint)
{
    return CursorWindowService::current().windowFromPoint(screenPoint);
}

} // namespace vt

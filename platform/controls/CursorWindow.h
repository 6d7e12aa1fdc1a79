#pragma once

#include <QPoint>

#include <memory>

class QWidget;

namespace vt {

// Where the cursor is and which window lies under a screen point: GetCursorPos and WindowFromPoint.
// The Qt implementation asks QCursor and QApplication::widgetAt (the deepest visible widget at the
// point). Tests install a FixedCursorWindow, since the cursor of an offscreen display never moves.
class CursorWindowService {
public:
    virtual ~CursorWindowService() = default;
    virtual QPoint cursorPos() = 0;
    virtual QWidget* windowFromPoint(const QPoint& screenPoint) = 0;

    static CursorWindowService& current();
    // Installs a service and returns the one it replaces (null resets to the Qt implementation).
    static std::unique_ptr<CursorWindowService> install(std::unique_ptr<CursorWindowService> service);
};

class QtCursorWindow final : public CursorWindowService {
public:
    QPoint cursorPos() override;
    QWidget* windowFromPoint(const QPoint& screenPoint) override;
};

// A double: the cursor rests at `position` and `window` lies under every point.
class FixedCursorWindow final : public CursorWindowService {
public:
    QPoint cursorPos() override { return position; }
    QWidget* windowFromPoint(const QPoint&) override { return window; }
    QPoint position;
    QWidget* window = nullptr;
};

// Installs a FixedCursorWindow for its lifetime and puts the former service back afterwards.
class ScopedCursorWindow {
public:
    ScopedCursorWindow();
    ~ScopedCursorWindow();
    ScopedCursorWindow(const ScopedCursorWindow&) = delete;
    ScopedCursorWindow& operator=(const ScopedCursorWindow&) = delete;
    FixedCursorWindow& fixed() { return *m_fixed; }

private:
    FixedCursorWindow* m_fixed;
    std::unique_ptr<CursorWindowService> m_previous;
};

QPoint GetCursorPos();
QWidget* WindowFromPoint(const QPoint& screenPoint);

} // namespace vt

#include "ui/platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace pxw {

// Qt's Wayland platforms are "wayland", "wayland-egl", "wayland-brcm" and so on.
bool onWayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

bool topEdgeOnScreen(const QRect& frame)
{
    const QPoint middle(frame.left() + frame.width() / 2, frame.top());
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [middle](const QScreen* s) { return s->geometry().contains(middle); });
}

}  // namespace pxw

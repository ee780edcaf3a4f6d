// Wiring menu items to handlers with the behaviour the windows rely on.
#pragma once

#include <QAction>
#include <QWidget>

#include <functional>

namespace pxw {

// Runs handler, inside the handler guard, whenever action is triggered (menu,
// shortcut or button). A check item does not toggle itself: its handler
// decides the new check state, as the handlers of the main window do. Items
// of an exclusive radio group keep Qt's own checking.
void onTriggered(QAction* action, QWidget* guardParent, std::function<void()> handler);

}  // namespace pxw

/*
 * Connects an action's triggered signal to a handler that runs inside the handler guard, first
 * undoing Qt's automatic check flip for check items outside an exclusive group.
 */
#include "ui/platform/Actions.h"

#include "ui/platform/Guard.h"

#include <QActionGroup>
#include <QSignalBlocker>

namespace pxw {

void onTriggered(QAction* action, QWidget* guardParent, std::function<void()> handler)
{
    // The connection's context is guardParent, so the handler stops firing once guardParent is
    // destroyed.
    QObject::connect(action, &QAction::triggered, guardParent, [action, guardParent, h = std::move(handler)] {
        const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
        if (action->isCheckable() && !radio) {
            // Qt flipped the check mark before emitting; undo that quietly.
            const QSignalBlocker block(action);
            // The blocker keeps this reversal from emitting toggled or changed signals.
            action->setChecked(!action->isChecked());
        }
        guarded(guardParent, h);
    });
}

}  // namespace pxw

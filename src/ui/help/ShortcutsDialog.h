// The list of keyboard shortcuts: every action of a window that has a key,
// with all of its keys, read from the actions themselves when the list is
// made, so it always tells what the keys do now.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QTreeWidget;

namespace pxw {

class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    // Lists the actions of actions that have at least one key, in their order.
    explicit ShortcutsDialog(const QList<QAction*>& actions, QWidget* parent = nullptr);

    // One row an action: its name as the menus show it (without the access
    // mark, the trailing blanks or dots), then its keys.
    QTreeWidget* list;
};

// An action's text as a list names it: "&Export to...    " is "Export to".
QString actionName(const QString& text);

// An action's keys as the desktop writes them, joined: "F3, Ctrl+O".
QString keysText(const QAction* action);

}  // namespace pxw

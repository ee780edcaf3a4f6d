/*
 * Turns a set of actions into a two-column dialog of names and keys. actionName cleans each
 * action's text and keysText joins its shortcuts. The constructor adds one row per action that has
 * a key, in the order given, and then sizes the window to fit its rows.
 */
#include "ui/help/ShortcutsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pxw {

QString actionName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    // "&&" stands for one ampersand; a lone "&" marks the access letter.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone "&" at the very end has no following character, so it fails this test and is kept
        // as text.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        name.append(text[i]);
    }
    name = name.trimmed();
    // The first trim lets the dots be found behind trailing blanks: "&Export to...    " becomes
    // "Export to..." and then "Export to".
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.trimmed();
}

QString keysText(const QAction* action)
{
    QStringList keys;
    for (const QKeySequence& k : action->shortcuts())
        keys << k.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

ShortcutsDialog::ShortcutsDialog(const QList<QAction*>& actions, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutsDialog"));
    setWindowTitle(QStringLiteral("Keyboard shortcuts"));

    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("shortcutList"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Keys")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    for (const QAction* a : actions) {
        // Actions without keys, and separators, get no row. A disabled action still gets a row,
        // greyed out.
        if (a->shortcuts().isEmpty() || a->isSeparator())
            continue;
        auto* row = new QTreeWidgetItem(list, {actionName(a->text()), keysText(a)});
        row->setDisabled(!a->isEnabled());
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, so the dialog ends through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    column->addWidget(buttons);
    // Tall enough to show every row without scrolling on an ordinary screen.
    const int rows = list->topLevelItemCount();
    // With no rows, the font height stands in as the row height.
    const int rowHeight = rows > 0 ? list->sizeHintForRow(0) : fontMetrics().height();
    // The width is at least 420 and the height at most 640. For example, a 25-pixel header, ten
    // rows of 20 and 30-pixel buttons give 25 + 11×20 + 30 + 40 = 315.
    resize(std::max(420, list->header()->length() + 40),
           std::min(640, list->header()->height() + (rows + 1) * rowHeight + buttons->sizeHint().height() + 40));
}

}  // namespace pxw

/*
 * Serves the entry list to Qt item views. rowCount and data read list_, displayText turns the
 * stored bytes into screen text, and each change to the rows is wrapped in the matching begin and
 * end notifications so attached views stay in step.
 */
#include "ui/filelist/EntryListModel.h"

#include "core/sources/EntryNames.h"

#include <QSize>

namespace pxw {

// Decodes first, then replaces decoded code units, so the string keeps its length: "A\tB" becomes
// "A·B".
QString displayText(const std::string& bytes)
{
    QString s = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar(0x00B7);
    }
    return s;
}

EntryListModel::EntryListModel(QObject* parent) : QAbstractListModel(parent) {}

bool EntryListModel::removeEntry(int row)
{
    if (row < 0 || row >= list_.count())
        return false;
    // beginRemoveRows must come before the removal so views can still address the row that is
    // going away.
    beginRemoveRows({}, row, row);
    list_.remove(row);
    endRemoveRows();
    return true;
}

void EntryListModel::setRowWidth(int width)
{
    // An unchanged width skips both layout signals, so repeated calls cost nothing.
    if (width == rowWidth_)
        return;
    // The views cache the uniform row size until their items are laid out
    // again, which a layout change asks for.
    emit layoutAboutToBeChanged();
    rowWidth_ = width;
    emit layoutChanged();
}

// A list has no children: any valid parent reports zero rows.
int EntryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.count(); }

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    // A row past the end answers an empty QVariant, as unknown roles do.
    if (!index.isValid() || index.row() >= list_.count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return displayText(fileListName(list_.entries()[static_cast<std::size_t>(index.row())]));
    case Qt::SizeHintRole:
        return QSize(rowWidth_, kRowHeight);
    default:
        return {};
    }
}

}  // namespace pxw

// The file list model seen through Qt's item views: one row per entry, all
// rows of one height and of the width the list window worked out last.
#pragma once

#include "core/sources/EntryList.h"

#include <QAbstractListModel>
#include <QString>

#include <string>

namespace pxw {

// How an entry's bytes show on screen: UTF-8 where they are, and control
// bytes (which catalogue names may hold) as a middle dot.
QString displayText(const std::string& bytes);

class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The height of every row.
    static constexpr int kRowHeight = 13;

    explicit EntryListModel(QObject* parent);

    const EntryList& list() const { return list_; }

    // Runs change on the list and tells the views the rows were replaced,
    // also when change throws.
    template <class F>
    void change(F&& change)
    {
        beginResetModel();
        try {
            change(list_);
        } catch (...) {
            endResetModel();
            throw;
        }
        endResetModel();
    }

    // Removes the entry at row; false, with nothing changed, for an invalid
    // row.
    bool removeEntry(int row);

    // The width every row reports, which sets the views' horizontal extent;
    // the views keep their selection and scroll position.
    void setRowWidth(int width);
    int rowWidth() const { return rowWidth_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    EntryList list_;
    int rowWidth_ = 0;
};

}  // namespace pxw

#include "ui/platform/Dialogs.h"

#include "ui/platform/Application.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace pxw {
namespace {

class QtDialogs final : public Dialogs {
public:
    std::optional<FileDialogResult> openFile(QWidget* parent, const FileDialogRequest& r) override
    {
        return run(parent, r, QFileDialog::AcceptOpen);
    }

    std::optional<FileDialogResult> saveFile(QWidget* parent, const FileDialogRequest& r) override
    {
        return run(parent, r, QFileDialog::AcceptSave);
    }

    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override
    {
        const QColor c = QColorDialog::getColor(initial, parent);
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    void showError(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
        box.exec();
    }

    int showModal(QDialog* mainWindow) override { return mainWindow->exec(); }

private:
    static std::optional<FileDialogResult> run(QWidget* parent, const FileDialogRequest& r,
                                               QFileDialog::AcceptMode mode)
    {
        QFileDialog dlg(parent, r.title, r.initialDir);
        dlg.setAcceptMode(mode);
        dlg.setFileMode(mode == QFileDialog::AcceptOpen && r.fileMustExist ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile);
        const QStringList filters = qtFilterList(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
        dlg.setNameFilters(filters);
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dlg.selectNameFilter(filters[r.filterIndex - 1]);
        dlg.setDefaultSuffix(r.defaultExt);
        if (!r.fileName.isEmpty())
            dlg.selectFile(r.fileName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        const int index = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
        return FileDialogResult{dlg.selectedFiles().constFirst(), index < 0 ? 1 : index + 1};
    }
};

Dialogs* installed = nullptr;

}  // namespace

Dialogs& dialogs()
{
    static QtDialogs qt;
    return installed ? *installed : qt;
}

void installDialogs(Dialogs* d) { installed = d; }

QString qtFilterList(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString& text = parts[i];
        // Qt reads the patterns from the parentheses of the text itself.
        out << (text.contains(QLatin1Char('(')) ? text : text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace pxw

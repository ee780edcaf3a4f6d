#include "ui/platform/Dialogs.h"

#include "ui/platform/Application.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace pxw {
namespace {

// The filters of a "Text|*.a;*.b|..." list, as Qt takes them, with the
// extension each one adds to a name typed without one.
struct Filters {
    QStringList qt;
    QStringList suffixes;
};

// The extension of a "*.ext" pattern; "" for any other pattern ("*", "*.[sS]"),
// which names no single extension.
QString patternSuffix(const QString& pattern)
{
    if (!pattern.startsWith(QStringLiteral("*.")))
        return {};
    const QString suffix = pattern.mid(2);
    for (const QChar c : suffix)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            return {};
    return suffix;
}

Filters parseFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    Filters out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Qt reads the patterns from the last parentheses of a filter, split
        // at spaces; HideNameFilterDetails then shows only the text before
        // them, so the text appears exactly as given.
        out.qt << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        out.suffixes << (patterns.isEmpty() ? QString() : patternSuffix(patterns.constFirst()));
    }
    return out;
}

// The 0-based index of the dialog's selected filter; -1 when none is. Qt
// names it by its whole text, or (Qt's own dialog, which shows the texts
// without their patterns) by the text shown.
qsizetype selectedFilterIndex(const QFileDialog& dialog)
{
    const QString selected = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString& f = filters[i];
        if (f == selected || f.left(f.lastIndexOf(QStringLiteral(" ("))) == selected)
            return i;
    }
    return -1;
}

// Qt's dialog, which adds the default suffix to every name typed without an
// extension. The open dialog takes a typed name that exists as it is (a tape
// or snapshot without extension): the suffix goes only to a name that does
// not, and stays off once the dialog has accepted that file, so the result
// names it.
class FileDialog final : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& title, const QString& dir, FileDialogMode mode)
        : QFileDialog(parent, title, dir), mode_(mode)
    {
    }

    void accept() override
    {
        const QString suffix = defaultSuffix();
        if (mode_ == FileDialogMode::Save || suffix.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        setDefaultSuffix(QString());
        const QStringList typed = selectedFiles();
        const bool asTyped = typed.size() == 1 && QFileInfo(typed.constFirst()).isFile();
        if (!asTyped)
            setDefaultSuffix(suffix);
        QFileDialog::accept();
        if (asTyped && result() != QDialog::Accepted)
            setDefaultSuffix(suffix);
    }

private:
    FileDialogMode mode_;
};

class QtDialogs final : public Dialogs {
public:
    std::optional<FileDialogResult> openFile(QWidget* parent, const FileDialogRequest& r) override
    {
        return run(createFileDialog(parent, r, FileDialogMode::Open));
    }

    std::optional<FileDialogResult> saveFile(QWidget* parent, const FileDialogRequest& r) override
    {
        return run(createFileDialog(parent, r, FileDialogMode::Save));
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

    int showModal(QDialog* dialog) override { return dialog->exec(); }

private:
    static std::optional<FileDialogResult> run(const std::unique_ptr<QFileDialog>& dlg)
    {
        if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
            return std::nullopt;
        return fileDialogResult(*dlg);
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

std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const FileDialogRequest& r, FileDialogMode mode)
{
    auto dlg = std::make_unique<FileDialog>(parent, r.title, r.initialDir, mode);
    QFileDialog* d = dlg.get();
    d->setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d->setFileMode(mode == FileDialogMode::Open && r.fileMustExist ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
    d->setOption(QFileDialog::HideNameFilterDetails);
    const Filters filters = parseFilters(r.filter);
    d->setNameFilters(filters.qt);
    const int index = r.filterIndex >= 1 && r.filterIndex <= filters.qt.size() ? r.filterIndex - 1 : 0;
    if (!filters.qt.isEmpty()) {
        d->selectNameFilter(filters.qt[index]);
        d->setDefaultSuffix(filters.suffixes[index]);
    }
    // The dialog adds the suffix before it checks the name, so its question
    // about replacing a file covers a name typed without an extension too.
    QObject::connect(d, &QFileDialog::filterSelected, d, [d, suffixes = filters.suffixes] {
        const qsizetype i = selectedFilterIndex(*d);
        d->setDefaultSuffix(i < 0 ? QString() : suffixes[i]);
    });
    if (!r.fileName.isEmpty())
        d->selectFile(r.fileName);
    return dlg;
}

FileDialogResult fileDialogResult(const QFileDialog& dialog)
{
    const QStringList files = dialog.selectedFiles();
    const qsizetype index = selectedFilterIndex(dialog);
    return FileDialogResult{files.isEmpty() ? QString() : files.constFirst(), index < 0 ? 1 : int(index) + 1};
}

}  // namespace pxw

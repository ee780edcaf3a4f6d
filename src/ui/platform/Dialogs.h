// The dialog seam: everything modal goes through one small interface, so the
// windows never block a test. Production uses Qt's dialogs; tests install a
// scripted fake.
#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QWidget;

namespace pxw {

// An open or save dialog: title, a filter list in the "Text|*.ext|Text|*.ext"
// form, the 1-based filter index to preselect, the initial file name and
// folder. A name typed without an extension gets the selected filter's own
// (that of its first pattern, "*.ext"); a "*" filter adds none. The open
// dialog adds none to a typed name that exists (a file without extension).
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString fileName;
    QString initialDir;
    bool fileMustExist = false;
};

// What the user picked: the path and the 1-based index of the chosen filter.
struct FileDialogResult {
    QString path;
    int filterIndex = 1;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The file-open dialog; empty when the user cancels.
    virtual std::optional<FileDialogResult> openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // The file-save dialog; empty when the user cancels.
    virtual std::optional<FileDialogResult> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // The colour chooser starting at initial; empty when the user cancels.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // The standard error box with text as its message.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Shows dialog modally and returns its result code (QDialog::Accepted or
    // Rejected) once it has closed.
    virtual int showModal(QDialog* dialog) = 0;
};

// The dialogs in use: the installed ones, or Qt's when none are installed.
Dialogs& dialogs();

// Installs d as the dialogs in use (not owned); nullptr goes back to Qt's.
void installDialogs(Dialogs* d);

enum class FileDialogMode { Open, Save };

// Qt's file dialog for request, set up but not shown: the filters (their
// texts shown as given), the preselected filter and file name, and the
// default suffix, which follows the filter the user selects.
std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const FileDialogRequest& request,
                                              FileDialogMode mode);

// What an accepted dialog made by createFileDialog holds: the first selected
// path (with the default suffix added) and the selected filter's index.
FileDialogResult fileDialogResult(const QFileDialog& dialog);

}  // namespace pxw

// The dialog seam: everything modal goes through one small interface, so the
// windows never block a test. Production uses Qt's dialogs; tests install a
// scripted fake.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace pxw {

// An open or save dialog: title, a filter list in the "Text|*.ext|Text|*.ext"
// mainWindow, the 1-based filter index to preselect, the extension added to a name
// typed without one, the initial file name and folder.
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString defaultExt;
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
    // Shows mainWindow modally and returns its result code (QDialog::Accepted or
    // Rejected) once it has closed.
    virtual int showModal(QDialog* mainWindow) = 0;
};

// The dialogs in use: the installed ones, or Qt's when none are installed.
Dialogs& dialogs();

// Installs d as the dialogs in use (not owned); nullptr goes back to Qt's.
void installDialogs(Dialogs* d);

// Turns a "Text|*.a;*.b|Text|*.c" filter list into Qt's ";;"-separated mainWindow.
QString qtFilterList(const QString& filter);

}  // namespace pxw

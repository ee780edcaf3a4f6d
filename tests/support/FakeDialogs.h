// A scripted stand-in for the dialog seam: answers come from queues the test
// fills, and every request is recorded, so no test blocks on a modal window.
#pragma once

#include "ui/platform/Dialogs.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace pxw::test {

class FakeDialogs : public Dialogs {
public:
    FakeDialogs() { installDialogs(this); }
    ~FakeDialogs() override { installDialogs(nullptr); }

    // Answers, taken front first; an empty queue answers as a cancel.
    std::deque<std::optional<FileDialogResult>> openAnswers;
    std::deque<std::optional<FileDialogResult>> saveAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    // Runs while a dialog is "shown modally", with the dialog; its result is the
    // dialog's result code. Without it the dialog closes with Rejected.
    std::function<int(QDialog*)> whileModal;
    // Runs inside the colour chooser before it answers, while the window
    // that asked still shows its state during the choice.
    std::function<void()> whileChoosing;
    // Runs while an error box is "shown", after its text is recorded.
    std::function<void()> whileError;

    // What was asked.
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<QColor> colorRequests;
    std::vector<QString> errors;
    std::vector<QDialog*> modalDialogs;

    std::optional<FileDialogResult> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<FileDialogResult> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    void showError(QWidget* parent, const QString& text) override;
    int showModal(QDialog* dialog) override;
};

}  // namespace pxw::test

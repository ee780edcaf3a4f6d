/*
 * Each fake dialog call records what it was asked in its vector, runs the test's hook if one is
 * set, then answers from the front of its own queue. Tests therefore fill answers and hooks before
 * the window code asks, and read the request vectors afterwards.
 */
#include "support/FakeDialogs.h"

namespace pxw::test {
namespace {
// Swaps the front answer out and drops it, so each queued answer serves one call; an empty queue
// yields an empty optional, which callers see as a cancel.
template <class T>
std::optional<T> take(std::deque<std::optional<T>>& queue)
{
    std::optional<T> answer;
    if (!queue.empty()) {
        answer.swap(queue.front());
        queue.pop_front();
    }
    return answer;
}
}  // namespace

std::optional<FileDialogResult> FakeDialogs::openFile(QWidget*, const FileDialogRequest& request)
{
    openRequests.push_back(request);
    return take(openAnswers);
}

std::optional<FileDialogResult> FakeDialogs::saveFile(QWidget*, const FileDialogRequest& request)
{
    saveRequests.push_back(request);
    return take(saveAnswers);
}

std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor& initial)
{
    colorRequests.push_back(initial);
    if (whileChoosing)
        whileChoosing();
    return take(colorAnswers);
}

void FakeDialogs::showError(QWidget*, const QString& text)
{
    errors.push_back(text);
    if (whileError)
        whileError();
}

int FakeDialogs::showModal(QDialog* dialog)
{
    modalDialogs.push_back(dialog);
    // With no hook the dialog is never shown.
    if (!whileModal)
        return QDialog::Rejected;
    dialog->show();
    const int result = whileModal(dialog);
    dialog->hide();
    return result;
}

}  // namespace pxw::test

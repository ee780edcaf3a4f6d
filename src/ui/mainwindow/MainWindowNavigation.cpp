// Opening files, filling the file list, loading the current entry, and
// stepping through the list by key, wheel and slide show.
#include "ui/mainwindow/MainWindow.h"

#include "core/sources/Entry.h"
#include "core/sources/EntryNames.h"
#include "core/sources/Scans.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/Guard.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>

#include <iterator>

namespace pxw {

namespace {

// The first pattern gives the extension added to a name typed without one.
// Tapes, snapshots and archives follow the screens' own patterns; the
// description stays as users know it.
const QString kOpenFilter =
    QStringLiteral("Spectrum Screens (*.scr,*.$c,*.$c!,*.s,*.trd,*.scl)"
                   "|*.$c;*.$c!;*.scr;*.s;*.trd;*.scl;*.tap;*.tzx;*.pzx;*.z80;*.sna;*.szx;*.zip;*.gz;*.bz2"
                   "|All files (*)|*");

}  // namespace

void MainWindow::wheelEvent(QWheelEvent* event)
{
    const int steps = wheelSteps(wheelAccumulator_, event->angleDelta().y());
    for (int i = 0; i < std::abs(steps); ++i)
        guarded(this, [this, steps] { steps > 0 ? showPreviousPicture() : showNextPicture(); });
    event->accept();
}

void MainWindow::runDeferredLoads()
{
    if (pendingCommandLineLoad) {
        pendingCommandLineLoad = false;
        // What a file manager hands over opens as the same file would from
        // the open dialog: a disk image or archive through its catalogue, a
        // tape, snapshot or ZIP archive through the screens inside it.
        openPath(firstArgument_, ShownName::AsGiven);
    }
    if (pendingReload) {
        pendingReload = false;
        loadCurrentEntry();
        renderPicture();
        updateStatus();
    }
}

void MainWindow::loadCurrentEntry()
{
    // Only a double-click in an empty list before any load leaves the entry
    // empty; there is nothing to read then.
    if (currentEntry.empty())
        return;
    screenLoaded = true;
    shownPicture = blankScreen();
    const EntryLabel label = entryLabel(currentEntry);
    const QString caption = QStringLiteral("Pixwell - [") + displayText(label.name) + QLatin1Char(']');
    setWindowTitle(caption);
    setToolTip(displayText(label.hint));
    setApplicationTitle(caption);
    shownPicture = readEntryPicture(currentEntry, &folderNames_);
    const bool complete = shownPicture.hasColour;
    colorAction->setChecked(complete);
    brightnessAction->setChecked(complete);
    colorAction->setEnabled(complete);
    brightnessAction->setEnabled(complete);
    flashAction->setEnabled(complete);
    if (windows_.contactSheetWindow)
        windows_.contactSheetWindow->followEntry(currentIndex);
}

template <class Scan>
auto MainWindow::scanIntoFileList(Scan&& scan)
{
    FileListWindow* list = windows_.fileListWindow;
    Selection selection{currentIndex, false};
    decltype(scan(std::declval<EntryList&>(), selection)) result{};
    list->entries->change([&](EntryList& l) { result = scan(l, selection); });
    currentIndex = selection.currentIndex;
    if (selection.measureExtent)
        list->measureExtent();
    list->showCount();
    return result;
}

void MainWindow::listFolder(const std::string& path)
{
    scanIntoFileList([&](EntryList& l, Selection& s) {
        scanFolder(l, path, s, &folderNames_);
        return 0;
    });
}

std::string MainWindow::listTrdCatalogue(const std::string& path)
{
    return scanIntoFileList([&](EntryList& l, Selection& s) { return scanTrdCatalogue(l, path, s); });
}

std::string MainWindow::listSclCatalogue(const std::string& path)
{
    return scanIntoFileList([&](EntryList& l, Selection& s) { return scanSclCatalogue(l, path, s); });
}

std::string MainWindow::listContainer(const std::string& path)
{
    return scanIntoFileList([&](EntryList& l, Selection& s) { return scanContainer(l, path, s); });
}

std::string MainWindow::listSource(const std::string& path)
{
    return scanIntoFileList([&](EntryList& l, Selection& s) { return scanSource(l, path, s, &folderNames_); });
}

void MainWindow::openFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Spectrum Screen...");
    request.filter = kOpenFilter;
    request.fileMustExist = true;
    // Start in the folder of what is shown, as a user would expect.
    request.initialDir = QString::fromStdString(std::string(folderPart(entryLabel(currentEntry).hint)));
    const auto chosen = dialogs().openFile(this, request);
    if (!chosen)
        return;
    openPath(chosen->path.toStdString(), ShownName::AsListed);
}

void MainWindow::openPath(const std::string& path, ShownName name)
{
    // The extension decides, or for an unknown one the content: a folder's
    // screens, a disk catalogue, or the screens inside a tape or archive.
    // Only a screen file gives back path itself.
    currentEntry = listSource(path);
    const bool container = currentEntry != path;
    // The listed text is the normalised name; of two files that differ only
    // in letter case the one the user picked is shown.
    if (container || name == ShownName::AsListed)
        currentEntry = entryToLoad(windows_.fileListWindow->entries->list().get(currentIndex), path, folderNames_);
    loadCurrentEntry();
    renderPicture();
    updateStatus();
}

void MainWindow::addToFileList(const std::vector<std::string>& paths)
{
    // Read every container first, so one that fails adds nothing.
    std::vector<std::string> texts;
    for (const std::string& path : paths) {
        if (isContainerFile(path)) {
            std::vector<std::string> entries = containerEntries(path);
            texts.insert(texts.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
        } else {
            texts.push_back(path);
        }
    }
    const std::string shown = currentEntry;
    scanIntoFileList([&](EntryList& l, Selection& s) {
        l.addAbsent(std::move(texts));
        // The entry shown keeps its place as the current one.
        selectEntryIndex(l, l.count(), shown, s);
        s.measureExtent = true;
        return 0;
    });
}

void MainWindow::openDroppedFiles(const std::vector<std::string>& paths)
{
    if (paths.size() == 1)
        openPath(paths.front());
    else if (!paths.empty())
        addToFileList(paths);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    if (paths.empty())
        return;
    event->acceptProposedAction();
    guarded(this, [&] { openDroppedFiles(paths); });
}

void MainWindow::showNextPicture() { stepThroughList(+1); }

void MainWindow::showPreviousPicture() { stepThroughList(-1); }

void MainWindow::stepThroughList(int step)
{
    const EntryList& list = windows_.fileListWindow->entries->list();
    if (list.count() == 0)
        return;
    currentIndex = steppedIndex(currentIndex, step, list.count());
    currentEntry = list.get(currentIndex);
    loadCurrentEntry();
    updateStatus();
    renderPicture();
}

void MainWindow::slideShowTick()
{
    if (!autoSlideShowAction->isChecked())
        return;
    // No tool tips during the step; they come back even when the step fails.
    showToolTips = false;
    struct Restore {
        bool& hint;
        ~Restore() { hint = true; }
    } restore{showToolTips};
    showNextPicture();
}

void MainWindow::toggleSlideShow()
{
    autoSlideShowAction->setChecked(!autoSlideShowAction->isChecked());
    slideShowTimer->setEnabled(false);
    slideShowTimer->setEnabled(true);
}

void MainWindow::showIntervalDialog() { dialogs().showModal(windows_.intervalDialog); }

}  // namespace pxw

// Opening files, filling the file list, loading the current entry, and
// stepping through the list by key, wheel and slide show.
#include "ui/mainwindow/MainWindow.h"

#include "core/formats/Formats.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryNames.h"
#include "core/sources/ListingProgress.h"
#include "core/sources/ListingWarnings.h"
#include "core/sources/Scans.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/Guard.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QProgressDialog>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <atomic>
#include <exception>
#include <iterator>
#include <memory>
#include <thread>

namespace pxw {

namespace {

// The first pattern gives the extension added to a name typed without one.
// Tapes, snapshots and archives follow the screens' own patterns; the
// description stays as users know it.
const QString kOpenFilter = QStringLiteral("Spectrum Screens (*.scr,*.$c,*.$c!,*.s,*.trd,*.scl)|") +
                            QString::fromStdString(openDialogPatterns()) + QStringLiteral("|All files (*)|*");

// A listing shows its progress once it has taken this long, and counts
// anew this often.
constexpr int kListingProgressDelayMs = 500;
constexpr int kListingProgressIntervalMs = 100;

// Tells in one box what the listing just done could not list (a tape's
// damaged rest), after what it did list is shown.
void showListingWarnings(QWidget* parent, const std::vector<std::string>& warnings)
{
    if (warnings.empty())
        return;
    QStringList lines;
    for (const std::string& w : warnings)
        lines.append(QString::fromStdString(w));
    dialogs().showError(parent, lines.join(QLatin1Char('\n')));
}

// Runs read, which lists the file at path, so that what it throws names
// the file, and a container without screens is said to hold none.
template <class Read>
auto namingFile(const std::string& path, Read&& read)
{
    try {
        return read();
    } catch (const NoScreensError& e) {
        throw PlatformError::holdsNoScreens(e.name());
    } catch (const std::exception& e) {
        throw PlatformError::ofFile(std::string(fileNamePart(path)), e.what());
    }
}

}  // namespace

void MainWindow::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms, a turn away from the user zooming in; the plain
    // wheel steps through the list.
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = wheelSteps(zoomWheelAccumulator_, event->angleDelta().y());
        for (int i = 0; i < std::abs(steps); ++i)
            guarded(this, [this, steps] { steps > 0 ? zoomIn() : zoomOut(); });
        event->accept();
        return;
    }
    const int steps = wheelSteps(wheelAccumulator_, event->angleDelta().y());
    for (int i = 0; i < std::abs(steps); ++i)
        guarded(this, [this, steps] { steps > 0 ? showPreviousPicture() : showNextPicture(); });
    event->accept();
}

void MainWindow::runDeferredLoads()
{
    if (viewer_.takeCommandLineLoad()) {
        // What a file manager hands over opens as the same file would from
        // the open dialog: a disk image or archive through its catalogue, a
        // tape, snapshot or ZIP archive through the screens inside it.
        openPath(firstArgument_, ShownName::AsGiven);
    }
    if (viewer_.takeReload()) {
        loadCurrentEntry();
        renderPicture();
        updateStatus();
    }
}

void MainWindow::loadCurrentEntry()
{
    // Only a double-click in an empty list before any load leaves the entry
    // empty; there is nothing to read then.
    if (viewer_.currentEntry().empty())
        return;
    const Size before = viewer_.pictureSize();
    viewer_.beginLoad();
    const EntryLabel label = entryLabel(viewer_.currentEntry());
    captionName_ = displayText(label.name);
    showCaption();
    setToolTip(displayText(label.hint));
    // A failing read names the entry as the window does, once.
    try {
        viewer_.showLoadedPicture(readEntryPicture(viewer_.currentEntry(), &folderNames_));
    } catch (const std::exception& e) {
        // The blank screen shown instead has a size of its own.
        followPictureSize(before);
        throw PlatformError::ofFile(overlayName(viewer_.currentEntry()), e.what());
    } catch (...) {
        followPictureSize(before);
        throw;
    }
    followPictureSize(before);
    showSwitches();
    if (windows_.contactSheetWindow)
        windows_.contactSheetWindow->followEntry(viewer_.currentIndex());
}

void MainWindow::showPicture(Picture picture)
{
    const Size before = viewer_.pictureSize();
    viewer_.showPicture(std::move(picture));
    pictureGiven_ = true;
    followPictureSize(before);
    renderPicture();
    updateStatus();
}

void MainWindow::pickEntry(int index) { viewer_.pickEntry(windows_.fileListWindow->entries->list(), index); }

void MainWindow::fileListEntryRemoved(int index) { viewer_.entryRemoved(index); }

template <class Scan>
auto MainWindow::scanIntoFileList(Scan&& scan)
{
    FileListWindow* list = windows_.fileListWindow;
    Selection selection{viewer_.currentIndex(), false};
    decltype(scan(std::declval<EntryList&>(), selection)) result{};
    list->entries->change([&](EntryList& l) { result = scan(l, selection); });
    viewer_.setCurrentIndex(selection.currentIndex);
    if (selection.measureExtent)
        list->measureExtent();
    list->showCount();
    return result;
}

bool MainWindow::cancelListing()
{
    if (listing_ == nullptr)
        return false;
    listing_->cancel();
    return true;
}

void MainWindow::listOffThread(const std::string& path, const std::function<void()>& work,
                               const std::function<void(bool whole)>& finish)
{
    ListingProgress progress;
    std::exception_ptr failure;
    std::vector<std::string> warned;
    QEventLoop loop;
    // The level of the thread's event loops while the listing's own runs:
    // a modal window's loop above it makes the level higher.
    const int ownLevel = QThread::currentThread()->loopLevel() + 1;
    std::atomic<bool> done{false};
    bool ended = false;
    std::function<void()> whenDone;
    std::thread worker([&] {
        {
            const ListingProgressScope scope(progress);
            try {
                ListingWarnings warnings;
                work();
                warned = warnings.take();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        done.store(true);
        QMetaObject::invokeMethod(&loop, [&whenDone] { whenDone(); }, Qt::QueuedConnection);
    });
    // However this ends (the program quitting meanwhile ends the loop
    // early), the listing is stopped and waited for before what it uses
    // goes. Stopped before its end, it counts as cancelled.
    bool cancelled = false;
    struct Join {
        std::thread& worker;
        ListingProgress& progress;
        const std::atomic<bool>& done;
        ListingProgress*& running;
        bool& cancelled;
        ~Join()
        {
            cancelled = progress.cancelled() || !done.load();
            progress.cancel();
            worker.join();
            running = nullptr;
        }
    };
    std::unique_ptr<Join> join(new Join{worker, progress, done, listing_, cancelled});
    listing_ = &progress;

    const QString name = QString::fromStdString(path);
    const auto progressText = [&] {
        return QStringLiteral("Listing %1\n%2 screens so far").arg(name).arg(progress.listed());
    };
    std::unique_ptr<QProgressDialog> dialog;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, [&] {
        dialog = std::make_unique<QProgressDialog>(progressText(), QStringLiteral("Cancel"), 0, 0, this);
        dialog->setObjectName(QStringLiteral("listingProgress"));
        dialog->setWindowTitle(QStringLiteral("Pixwell"));
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        // The window keeps the keyboard: its keys go on working, and Esc
        // there stops the listing as the Cancel button does.
        dialog->setAttribute(Qt::WA_ShowWithoutActivating);
        connect(dialog.get(), &QProgressDialog::canceled, this, [&progress] { progress.cancel(); });
        dialog->show();
    });
    QTimer countTimer;
    connect(&countTimer, &QTimer::timeout, this, [&] {
        if (dialog)
            dialog->setLabelText(progressText());
    });

    // The end of the listing: under a modal window it leaves the keyboard
    // where it is.
    const auto end = [&](bool underModalWindow) {
        ended = true;
        countTimer.stop();
        showTimer.stop();
        // The keys go back to the window, which the dialog may have taken
        // them from (showing it without activating it is only a wish to the
        // system).
        const bool dialogShown = dialog != nullptr;
        dialog.reset();
        if (dialogShown && !underModalWindow && QApplication::activeWindow() != this)
            activateWindow();
        join.reset();

        if (failure)
            std::rethrow_exception(failure);
        for (std::string& warning : warned)
            warnWhileListing(std::move(warning));
        finish(!cancelled);
    };
    whenDone = [&] {
        if (ended)
            return;
        loop.quit();
        // The listing's loop ends only once every loop above it has: the
        // result is taken now, not when the modal window closes.
        if (QThread::currentThread()->loopLevel() > ownLevel)
            guarded(this, [&] { end(true); });
    };
    showTimer.start(kListingProgressDelayMs);
    countTimer.start(kListingProgressIntervalMs);
    loop.exec();
    if (!ended)
        end(false);
}

void MainWindow::openFile()
{
    if (listing_ != nullptr)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Open Spectrum Screen...");
    request.filter = kOpenFilter;
    request.fileMustExist = true;
    // Start in the folder of what is shown, as a user would expect.
    request.initialDir = QString::fromStdString(std::string(folderPart(entryLabel(viewer_.currentEntry()).hint)));
    const auto chosen = dialogs().openFile(this, request);
    if (!chosen)
        return;
    openPath(chosen->path.toStdString(), ShownName::AsListed);
}

void MainWindow::openPath(const std::string& path, ShownName name)
{
    // One listing at a time: an open asked for while one runs is refused.
    if (listing_ != nullptr)
        return;
    // The extension decides, or for an unknown one the content: a folder's
    // screens, a disk catalogue, or the screens inside a tape or archive.
    // Only a screen file gives back path itself; a disk image or archive
    // that added nothing gives nothing, and the entry at the current index
    // is shown. A listing cancelled before it listed anything changes
    // nothing.
    ListingWarnings warnings;
    SourceListing listing;
    listOffThread(
        path, [&] { listing = namingFile(path, [&] { return listSource(path, true); }); },
        [&](bool whole) {
            if (!whole && listing.texts.empty()) {
                showListingWarnings(this, warnings.take());
                return;
            }
            const std::optional<std::string> listed = scanIntoFileList([&](EntryList& l, Selection& s) {
                return installSource(l, path, std::move(listing), s, &folderNames_);
            });
            if (!listed && windows_.fileListWindow->entries->list().count() == 0) {
                // A disk image or archive that listed nothing into an empty
                // list leaves nothing to show; what could not be listed, if
                // anything, says why.
                std::vector<std::string> warned = warnings.take();
                if (!warned.empty()) {
                    showListingWarnings(this, warned);
                    return;
                }
                throw PlatformError::holdsNoScreens(std::string(fileNamePart(path)));
            }
            if (listed)
                viewer_.setCurrentEntry(*listed);
            const bool container = listed != path;
            // The listed text is the normalised name; of two files that differ
            // only in letter case the one the user picked is shown.
            if (container || name == ShownName::AsListed)
                viewer_.setCurrentEntry(entryToLoad(
                    windows_.fileListWindow->entries->list().get(viewer_.currentIndex()), path, folderNames_));
            loadCurrentEntry();
            renderPicture();
            updateStatus();
            showListingWarnings(this, warnings.take());
        });
}

void MainWindow::addToFileList(const std::vector<std::string>& paths)
{
    if (listing_ != nullptr)
        return;
    // Read every container first, so one that fails adds nothing; a
    // cancelled reading adds what it read.
    ListingWarnings warnings;
    std::vector<std::string> texts;
    listOffThread(
        paths.empty() ? std::string() : paths.front(),
        [&] {
            for (const std::string& path : paths) {
                if (listingCancelled())
                    break;
                namingFile(path, [&] {
                    if (RecognisedFile file = recogniseFile(path); file.format != nullptr) {
                        std::vector<std::string> entries = containerEntries(path, std::move(file));
                        texts.insert(texts.end(), std::make_move_iterator(entries.begin()),
                                     std::make_move_iterator(entries.end()));
                    } else {
                        texts.push_back(path);
                        countListed();
                    }
                });
            }
        },
        [&](bool) {
            const std::string shown = viewer_.currentEntry();
            scanIntoFileList([&](EntryList& l, Selection& s) {
                l.addAbsent(std::move(texts));
                // The entry shown keeps its place as the current one.
                selectEntryIndex(l, l.count(), shown, s);
                s.measureExtent = true;
                return 0;
            });
            showListingWarnings(this, warnings.take());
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

void MainWindow::showFirstPicture() { showEntryAt(0); }

void MainWindow::showLastPicture() { showEntryAt(windows_.fileListWindow->entries->list().count() - 1); }

void MainWindow::showEntryAt(int index)
{
    if (!viewer_.goTo(windows_.fileListWindow->entries->list(), index))
        return;
    loadCurrentEntry();
    updateStatus();
    renderPicture();
}

void MainWindow::stepThroughList(int step)
{
    if (!viewer_.step(windows_.fileListWindow->entries->list(), step))
        return;
    loadCurrentEntry();
    updateStatus();
    renderPicture();
}

void MainWindow::slideShowTick()
{
    if (!autoSlideShowAction_->isChecked())
        return;
    // No tool tips during the step; they come back even when the step fails.
    viewer_.setShowToolTips(false);
    struct Restore {
        ViewerState& viewer;
        ~Restore() { viewer.setShowToolTips(true); }
    } restore{viewer_};
    try {
        showNextPicture();
    } catch (...) {
        // The show stops before its error, which names the entry, is
        // shown, or each tick while the box is up would bring one more; the
        // user starts it again as usual.
        autoSlideShowAction_->setChecked(false);
        throw;
    }
}

void MainWindow::toggleSlideShow()
{
    autoSlideShowAction_->setChecked(!autoSlideShowAction_->isChecked());
    slideShowTimer_->setEnabled(false);
    slideShowTimer_->setEnabled(true);
}

void MainWindow::showIntervalDialog() { dialogs().showModal(windows_.intervalDialog); }

}  // namespace pxw

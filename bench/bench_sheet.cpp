// The contact sheet on a 100 000-entry folder, in the real window on Qt's
// offscreen platform: the time to the first page (from F7 to the window's
// paint holding every visible thumbnail) against reading its screens alone,
// the same on opening again at pages not read yet, thumbnails drawn per
// second while scrolling, and the peak
// memory once every entry has been scrolled through, above the program's
// peak after listing the folder.
#include "BenchSupport.h"
#include "core/sheet/SheetLayout.h"
#include "core/sources/Entry.h"
#include "ui/Program.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntries = 100000;

// The process's peak resident memory in kB (VmHWM).
long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

bool pageLoaded(const pxw::ContactSheetView* view)
{
    const pxw::IndexRange r = pxw::visibleRange(view->sheetLayout(), view->verticalScrollBar()->value(),
                                                view->viewport()->height(), view->columns(), view->count());
    for (int i = r.first; i < r.last; ++i)
        if (!view->cachedScreen(i))
            return false;
    return r.last > r.first;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pxw::bench::TempFolder folder("pxw_bench_sheet");
    const std::string first = pxw::bench::writeBigFolder(folder, kEntries);
    const std::filesystem::path dir = std::filesystem::path(first).parent_path();

    pxw::Program program("", (dir / "pxw.ini").string());
    pxw::MainWindow* main = program.mainWindow;
    main->show();
    main->openPath(first);
    // F7, as the user opens the sheet.
    QAction* contactSheet = main->findChild<QAction*>(QStringLiteral("contactSheetAction"));
    QCoreApplication::processEvents();
    pxw::ContactSheetWindow* sheet = program.windows.contactSheetWindow;
    pxw::ContactSheetView* view = sheet->view;
    sheet->resize(1000, 700);
    const long baseline = peakKilobytes();

    // Time to the first page: from F7 until the window has painted every
    // visible thumbnail, through the event loop as a user sees it (no paint
    // forced by the benchmark).
    QElapsedTimer clock;
    clock.start();
    const long long drawnAtStart = view->thumbnailsDrawn();
    contactSheet->trigger();
    const double showSeconds = clock.nsecsElapsed() / 1e9;
    pxw::IndexRange page;
    int onPage = 0;
    while (true) {
        page = pxw::visibleRange(view->sheetLayout(), 0, view->viewport()->height(), view->columns(), view->count());
        onPage = page.last - page.first;
        if (pageLoaded(view) && view->thumbnailsDrawn() - drawnAtStart >= onPage)
            break;
        QCoreApplication::processEvents();
    }
    const double firstPage = clock.nsecsElapsed() / 1e9;
    // Opening again on pages not read yet (the one-time costs of the first
    // opening gone): closed, scrolled far ahead, opened, painted; the median.
    std::vector<double> reopen;
    for (int k = 1; k <= 15; ++k) {
        contactSheet->trigger();
        QCoreApplication::processEvents();
        view->verticalScrollBar()->setValue(k * 500 * view->sheetLayout().cellHeight());
        const pxw::IndexRange r = pxw::visibleRange(view->sheetLayout(), view->verticalScrollBar()->value(),
                                                    view->viewport()->height(), view->columns(), view->count());
        const long long drawnBefore = view->thumbnailsDrawn();
        clock.restart();
        contactSheet->trigger();
        while (!(pageLoaded(view) && view->thumbnailsDrawn() - drawnBefore >= r.last - r.first))
            QCoreApplication::processEvents();
        reopen.push_back(clock.nsecsElapsed() / 1e9);
    }
    std::sort(reopen.begin(), reopen.end());
    const double reopenMedian = reopen[reopen.size() / 2];
    const double reopenBest = reopen.front();
    view->verticalScrollBar()->setValue(0);

    const auto& entries = program.windows.fileListWindow->entries->list();
    const double readOne = pxw::bench::bestSecondsPerCall(
        5, 200, [&](int i) { (void)pxw::readEntryPicture(entries.get(i % kEntries), &main->folderNames()); });

    // Scrolling: a scroll-bar step at a time over 500 steps, each read in
    // and painted before the next.
    QScrollBar* bar = view->verticalScrollBar();
    const long long drawnBefore = view->thumbnailsDrawn();
    const long long renderedBefore = view->thumbnailsRendered();
    clock.restart();
    constexpr int kSteps = 500;
    for (int s = 0; s < kSteps; ++s) {
        bar->setValue(bar->value() + bar->singleStep());
        view->loadBatch(-1);
        view->viewport()->repaint();
    }
    const double scrollSeconds = clock.nsecsElapsed() / 1e9;
    const long long drawn = view->thumbnailsDrawn() - drawnBefore;
    const long long rendered = view->thumbnailsRendered() - renderedBefore;

    // Through the whole list a page at a time.
    clock.restart();
    bar->setValue(0);
    while (true) {
        view->loadBatch(-1);
        view->viewport()->repaint();
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
    }
    const double wholeSeconds = clock.nsecsElapsed() / 1e9;
    const long peak = peakKilobytes();

    std::printf("contact sheet of %d entries, %d columns, %d thumbnails on the first page\n", view->count(),
                view->columns(), onPage);
    std::printf("first page: %.2f ms (%.2f ms of it showing the window and reading the page); reading its screens "
                "alone: %.2f ms (%.1f us each); ratio %.2f (target <= 2)\n",
                firstPage * 1e3, showSeconds * 1e3, readOne * onPage * 1e3, readOne * 1e6,
                firstPage / (readOne * onPage));
    std::printf("opened again on pages not read yet: median %.2f ms, best %.2f ms of %zu; ratios %.2f and %.2f "
                "(target <= 2)\n",
                reopenMedian * 1e3, reopenBest * 1e3, reopen.size(), reopenMedian / (readOne * onPage),
                reopenBest / (readOne * onPage));
    std::printf("scrolling: %lld thumbnails drawn (%lld of them newly rendered) in %.2f s = %.0f thumbnails/s "
                "(%.0f steps/s)\n",
                drawn, rendered, scrollSeconds, drawn / scrollSeconds, kSteps / scrollSeconds);
    std::printf("whole list scrolled through in %.2f s; screens cached at the end: %d\n", wholeSeconds,
                view->cachedCount());
    std::printf("peak memory: %.1f MB above the %.1f MB after listing (target < 64 MB)\n", (peak - baseline) / 1024.0,
                baseline / 1024.0);
    return 0;
}

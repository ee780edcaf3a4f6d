// The main window's answer to a key after a long listing, in the real window
// on Qt's offscreen platform: a 100 000-screen folder is opened as the user
// opens it (the File List closed); from the moment its progress dialog goes
// away, the figure is the time until the window has handled a key press C
// (Color), posted as soon as the window's thread is free again and the
// window has the keyboard back: the soonest a user's key pressed at the end
// of the listing can be answered.
#include "BenchSupport.h"
#include "core/sources/ListingProgress.h"
#include "ui/Program.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kEntries = 100000;
// The answer a user takes for immediate.
constexpr double kTargetSeconds = 0.1;

// A folder of 100 000 screens: hard links to two busy screens (file systems
// allow some 65 000 links to a file). Made once; removed when the program
// ends.
class BigFolder {
public:
    BigFolder() : first(pxw::bench::writeBigFolder(folder_, kEntries)), settings(folder_.path("pxw.ini")) {}

private:
    pxw::bench::TempFolder folder_{"pxw_bench_key_latency"};

public:
    const std::string first;
    const std::string settings;
};

const BigFolder& bigFolder()
{
    static const BigFolder folder;
    return folder;
}

// The progress dialog has been seen; until then (at most 10 s) the listing
// waits at its first entry, so that every run shows the dialog whatever the
// disk's speed.
std::atomic<bool> dialogSeen{false};

void holdUntilTheDialogShows()
{
    if (dialogSeen.load())
        return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!dialogSeen.load() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// One listing of the folder in a freshly started program; the seconds from
// the progress dialog's end to the handled key.
double keyLatencyAfterListing(const BigFolder& folder)
{
    std::filesystem::remove(folder.settings);
    pxw::Program program("", folder.settings);
    pxw::MainWindow* main = program.mainWindow;
    main->show();
    main->activateWindow();
    // The window's shortcuts act once it is the active window.
    QElapsedTimer wait;
    wait.start();
    while (!main->isActiveWindow() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QAction* color = main->findChild<QAction*>(QStringLiteral("colorAction"));
    if (color == nullptr)
        throw std::runtime_error("no colorAction");

    QElapsedTimer clock;
    clock.start();
    qint64 listingEnded = -1;
    qint64 keyAnswered = -1;
    // Connected after the window's own handler, so it runs once that is done.
    QObject::connect(color, &QAction::triggered, main, [&] {
        if (listingEnded >= 0 && keyAnswered < 0)
            keyAnswered = clock.nsecsElapsed();
    });
    dialogSeen = false;
    pxw::setListingStepHook(holdUntilTheDialogShows);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, main, [&] {
        auto* dialog = main->findChild<QProgressDialog*>(QStringLiteral("listingProgress"));
        if (dialog == nullptr)
            return;
        poll.stop();
        QObject::connect(dialog, &QObject::destroyed, main, [&] { listingEnded = clock.nsecsElapsed(); });
        dialogSeen = true;
    });
    poll.start(5);
    main->openPath(folder.first);
    pxw::setListingStepHook({});
    // The key goes to the window once it has the keyboard back from the
    // dialog (on the offscreen platform that is an event of its own).
    while (!main->isActiveWindow() && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    QCoreApplication::postEvent(main, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c")));
    QCoreApplication::postEvent(main,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, QStringLiteral("c")));
    while (keyAnswered < 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    if (listingEnded < 0)
        throw std::runtime_error("the listing showed no progress dialog");
    if (keyAnswered < 0)
        throw std::runtime_error("the key was not answered");
    return static_cast<double>(keyAnswered - listingEnded) / 1e9;
}

void BM_KeyAfterListing(benchmark::State& state)
{
    const BigFolder& folder = bigFolder();
    std::vector<double> latencies;
    for (auto _ : state) {
        const double seconds = keyLatencyAfterListing(folder);
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    state.counters["entries"] = kEntries;
    state.counters["median_ms"] = median * 1e3;
    state.counters["worst_ms"] = latencies.back() * 1e3;
    state.counters["ratio_to_target"] = median / kTargetSeconds;
    std::printf("key answered %.1f ms (median of %zu, worst %.1f ms) after a %d-screen listing; "
                "%.2fx the %.0f ms target\n",
                median * 1e3, latencies.size(), latencies.back() * 1e3, kEntries, median / kTargetSeconds,
                kTargetSeconds * 1e3);
}
BENCHMARK(BM_KeyAfterListing)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

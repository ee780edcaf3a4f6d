// Long listings in the real main window: a big folder or ZIP archive is
// listed off the window's thread, held part way by the listers' step hook,
// so that the window's answer to a key, the progress dialog, refusing a
// second open, cancelling and a listing ending under the Help window are
// seen without depending on timing.
#include "core/sources/ListingProgress.h"
#include "support/Children.h"
#include "support/ProgramFixture.h"
#include "support/SpectrumFiles.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/help/HelpWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace pxw;

namespace {

// The folder and archive hold this many screens; the hook holds the
// listing once kHeldAt of them are listed, until it is cancelled or let go.
constexpr int kScreens = 40;
constexpr int kHeldAt = 10;

std::atomic<int> stepsSeen{0};
std::atomic<bool> held{false};
std::atomic<bool> letGo{false};

void holdAtTenth()
{
    if (++stepsSeen < kHeldAt)
        return;
    held = true;
    while (!listingCancelled() && !letGo)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// What the Help window saw while it was open over a listing.
struct UnderHelp {
    bool shown = false;
    int listed = 0;
    bool listingRan = true;
    QString caption;
    bool timedOut = false;
};

// What happened while the listing was held, seen from inside the window's
// event loop (openPath returns only once the listing has ended).
struct WhileListing {
    bool listingSeen = false;
    bool keyAnswered = false;
    bool openRefused = false;
    QString progressText;
    bool timedOut = false;
};

}  // namespace

class LongListingTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    QProgressDialog* progressDialog() const { return mainWindow->findChild<QProgressDialog*>("listingProgress"); }

    // Key presses on the main window, named by key and by what it asks for.
    void pressCToSwitchColour() { QTest::keyClick(mainWindow, Qt::Key_C); }
    void pressF3ToOpen() { QTest::keyClick(mainWindow, Qt::Key_F3); }
    void pressEscapeToCancel() { QTest::keyClick(mainWindow, Qt::Key_Escape); }

    // Drives the window from its own event loop while a listing runs: once
    // the listing is held, presses C (Color) and F3, waits for the progress
    // dialog, then cancels with Esc or the dialog's Cancel button. A
    // listing that never holds or shows its dialog is cancelled after 10 s,
    // so a failure cannot hang the test.
    void driveListing(WhileListing& seen, bool cancelByButton)
    {
        auto* poll = new QTimer(mainWindow);
        auto* clock = new QElapsedTimer;
        clock->start();
        QObject::connect(poll, &QTimer::timeout, mainWindow, [this, &seen, cancelByButton, poll, clock] {
            const auto finish = [&] {
                poll->stop();
                poll->deleteLater();
                delete clock;
            };
            if (clock->elapsed() > 10000) {
                seen.timedOut = true;
                mainWindow->findChild<QAction*>("exitAction")->trigger();
                finish();
                return;
            }
            if (!held)
                return;
            if (!seen.listingSeen) {
                seen.listingSeen = mainWindow->listing();
                QAction* color = test::action(mainWindow, "colorAction");
                const bool before = color->isChecked();
                pressCToSwitchColour();
                seen.keyAnswered = color->isChecked() != before;
                pressF3ToOpen();
                seen.openRefused = dialogs->openRequests.empty();
                return;
            }
            QProgressDialog* dialog = progressDialog();
            if (dialog == nullptr || !dialog->isVisible() ||
                !dialog->labelText().contains(QStringLiteral("%1 screens so far").arg(kHeldAt)))
                return;
            seen.progressText = dialog->labelText();
            if (cancelByButton) {
                auto* button = dialog->findChild<QAbstractButton*>();
                QVERIFY(button != nullptr);
                button->click();
            } else {
                pressEscapeToCancel();
            }
            finish();
        });
        poll->start(5);
    }

    // After a cancelled listing: no listing runs, nothing was said, the
    // dialog is gone, the program still runs and opens another file.
    void checkWindowStillWorks(const QSignalSpy& closed)
    {
        QVERIFY(!mainWindow->listing());
        QVERIFY(progressDialog() == nullptr);
        QCOMPARE(closed.count(), 0);
        QVERIFY(dialogs->errors.empty());
        QTRY_VERIFY(mainWindow->isActiveWindow());
        setListingStepHook({});
        QDir().mkdir(QString::fromStdString(path("other")));
        test::writeScreen(path("other/pic.scr"), 3);
        dialogs->openAnswers.push_back(FileDialogResult{QString::fromStdString(path("other/pic.scr")), 1});
        pressF3ToOpen();
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [Pic.scr]"));
        QCOMPARE(shownColour(), QColor(200, 0, 200));
    }

private slots:
    void init()
    {
        reset();
        start();
        stepsSeen = 0;
        held = false;
        letGo = false;
        setListingStepHook(holdAtTenth);
    }

    void cleanup()
    {
        setListingStepHook({});
        stop();
    }

    void cancelledListingKeepsWhatItListed_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<bool>("cancelByButton");
        QTest::newRow("folder, Esc") << false << false;
        QTest::newRow("folder, Cancel button") << false << true;
        QTest::newRow("ZIP, Esc") << true << false;
        QTest::newRow("ZIP, Cancel button") << true << true;
    }

    void cancelledListingKeepsWhatItListed()
    {
        QFETCH(bool, zip);
        QFETCH(bool, cancelByButton);
        QDir().mkdir(QString::fromStdString(path("many")));
        std::vector<std::pair<std::string, test::Bytes>> members;
        for (int i = 0; i < kScreens; ++i) {
            const std::string name = "s" + std::to_string(10 + i) + ".scr";
            if (zip)
                members.emplace_back(name, test::paperScreen(1 + i % 7));
            else
                test::writeScreen(path(("many/" + name).c_str()), 1 + i % 7);
        }
        const std::string opened = zip ? path("many.zip") : path("many/s49.scr");
        if (zip)
            test::writeZip(opened, members);

        const QSignalSpy closed(mainWindow, &MainWindow::closed);
        WhileListing seen;
        driveListing(seen, cancelByButton);
        mainWindow->openPath(opened);

        QVERIFY(!seen.timedOut);
        QVERIFY(seen.listingSeen);
        QVERIFY(seen.keyAnswered);
        QVERIFY(seen.openRefused);
        QVERIFY2(seen.progressText.contains(QString::fromStdString(opened)), qPrintable(seen.progressText));
        if (zip) {
            // Members are listed in order: the first ten, the first shown.
            QCOMPARE(fileList().count(), kHeldAt);
            QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [many.zip/01 s10.scr]"));
            QCOMPARE(shownColour(), QColor(0, 0, 200));
        } else {
            // Ten names as the folder gave them, and the picked file, shown.
            const int listed = fileList().count();
            QVERIFY2(listed == kHeldAt || listed == kHeldAt + 1, qPrintable(QString::number(listed)));
            QVERIFY(fileList().contains(path("many/S49.scr")));
            QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [S49.scr]"));
        }
        checkWindowStillWorks(closed);
    }

    // Help (F1) opened while a folder is listed runs its own modal loop,
    // as it always does, above the listing's: the listing, let go then,
    // still ends and its screens are listed and shown while Help is open.
    void listingEndsWhileHelpIsOpen()
    {
        QDir().mkdir(QString::fromStdString(path("many")));
        for (int i = 0; i < kScreens; ++i)
            test::writeScreen(path(("many/s" + std::to_string(10 + i) + ".scr").c_str()), 1 + i % 7);

        const QSignalSpy closed(mainWindow, &MainWindow::closed);
        UnderHelp seen;
        dialogs->whileModal = [this, &seen](QDialog* help) {
            seen.shown = true;
            auto* poll = new QTimer(help);
            QElapsedTimer clock;
            clock.start();
            QObject::connect(poll, &QTimer::timeout, help, [this, &seen, help, poll, &clock] {
                seen.timedOut = clock.elapsed() > 10000;
                if (fileList().count() < kScreens && !seen.timedOut)
                    return;
                poll->stop();
                seen.listed = fileList().count();
                seen.listingRan = mainWindow->listing();
                seen.caption = mainWindow->windowTitle();
                help->reject();
            });
            poll->start(5);
            letGo = true;
            // Shown modally as the program's own dialogs show it.
            help->hide();
            const int result = help->exec();
            delete poll;
            return result;
        };
        // Once the listing is held, F1 opens Help.
        auto* poll = new QTimer(mainWindow);
        QObject::connect(poll, &QTimer::timeout, mainWindow, [this, poll] {
            if (!held)
                return;
            poll->stop();
            poll->deleteLater();
            QTest::keyClick(mainWindow, Qt::Key_F1);
        });
        poll->start(5);
        mainWindow->openPath(path("many/s49.scr"));

        QVERIFY(seen.shown);
        QCOMPARE(dialogs->modalDialogs, (std::vector<QDialog*>{program->windows.helpWindow}));
        QVERIFY(!seen.timedOut);
        QCOMPARE(seen.listed, kScreens);
        QVERIFY(!seen.listingRan);
        QCOMPARE(seen.caption, QStringLiteral("Pixwell - [S49.scr]"));
        // Nothing more happens once Help closes.
        QCOMPARE(fileList().count(), kScreens);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [S49.scr]"));
        QCOMPARE(shownColour(), QColor(0, 200, 200));
        QVERIFY(dialogs->errors.empty());
        // The offscreen platform has no window manager to give the keyboard
        // back once Help has closed: the user clicks the window.
        mainWindow->activateWindow();
        checkWindowStillWorks(closed);
    }

    void closingTheWindowWhileListingEndsTheProgram()
    {
        // The close box during a listing stops it; the program ends as usual.
        test::writeZip(path("big.zip"), {{"a.scr", test::paperScreen(5)}, {"b.scr", test::paperScreen(6)}});
        stepsSeen = kHeldAt - 1;
        const int code = exitAsUser([this](MainWindow& w) {
            QTimer::singleShot(0, &w, [&w] {
                QTRY_VERIFY(held.load());
                w.close();
            });
            w.openPath(path("big.zip"));
        });
        QCOMPARE(code, 0);
    }
};

QTEST_MAIN(LongListingTest)
#include "test_long_listing.moc"

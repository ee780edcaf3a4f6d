// The viewer's commands on the real main window: opening through the dialog
// seam, stepping through the list, the slide show, the bars, the borderless
// mode with its overlay, zoom, window scale and panning.
#include "ui/filelist/FileListWindow.h"
#include "support/ProgramFixture.h"
#include "ui/dialogs/IntervalDialog.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using namespace pxw;

namespace {

QRect geometryOf(const QWidget* w) { return w->geometry(); }

}  // namespace

class ViewerTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    const EntryList& list() const { return program->windows.fileListWindow->entries->list(); }
    QColor shown() const { return mainWindow->pictureView->picture().pixelColor(128, 96); }

    void open(const std::string& file)
    {
        dialogs->openAnswers.push_back(FileDialogResult{QString::fromStdString(file), 1});
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F3);
    }

    // Three screens: A.scr red, B.scr green, C.scr blue.
    void openThree()
    {
        test::writeScreen(path("A.scr"), 2);
        test::writeScreen(path("B.scr"), 4);
        test::writeScreen(path("C.scr"), 1);
        open(path("B.scr"));
    }

private slots:
    void init()
    {
        reset();
        start();
    }

    void cleanup() { stop(); }

    void openAFileListsItsFolderAndShowsIt()
    {
        openThree();
        QCOMPARE(dialogs->openRequests.size(), std::size_t(1));
        const FileDialogRequest& r = dialogs->openRequests[0];
        QCOMPARE(r.title, QStringLiteral("Open Spectrum Screen..."));
        QVERIFY(r.fileMustExist);
        QCOMPARE(list().count(), 3);
        QCOMPARE(mainWindow->currentIndex, 1);
        QCOMPARE(mainWindow->currentEntry, path("B.scr"));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [B.scr]"));
        QCOMPARE(shown(), QColor(0, 200, 0));
        QVERIFY(dialogs->errors.empty());

        // A cancelled dialog changes nothing.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F3);
        QCOMPARE(mainWindow->currentEntry, path("B.scr"));
    }

    void openAnUpperCaseDiskImageListsItsCatalogue()
    {
        std::string image(4096 + kScreenBytes, '\0');
        std::copy_n("PICTURE ", 8, image.begin());
        image[13] = 27;
        image[15] = 1;  // track 1
        for (std::size_t i = 4096 + kPixelBytes; i < image.size(); ++i)
            image[i] = 6 << 3;  // yellow
        std::ofstream(path("GAMES.TRD"), std::ios::binary) << image;
        open(path("GAMES.TRD"));
        QCOMPARE(list().count(), 1);
        QCOMPARE(mainWindow->currentEntry, path("GAMES.TRD") + "/PICTURE  > 4096,6912");
        QCOMPARE(program->windows.fileListWindow->windowTitle(), QStringLiteral("File List.  Files: 1"));
        QCOMPARE(shown(), QColor(200, 200, 0));
    }

    // GAME.SCR beside Game.scr: both list as the one normalised name, yet
    // the file the user picks is the one shown, by F3 or on the command line.
    void ofTwoFilesDifferingInCaseThePickedOneIsShown()
    {
        test::writeScreen(path("GAME.SCR"), 2);  // red
        test::writeScreen(path("Game.scr"), 4);  // green
        open(path("GAME.SCR"));
        QCOMPARE(list().count(), 1);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(shown(), QColor(200, 0, 0));
        open(path("Game.scr"));
        QCOMPARE(shown(), QColor(0, 200, 0));

        stop();
        start(path("GAME.SCR"));
        QTRY_COMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(shown(), QColor(200, 0, 0));
    }

    void openAnEmptyDiskIntoAnEmptyListIsTheIndexError()
    {
        std::ofstream(path("EMPTY.TRD"), std::ios::binary) << std::string(4096, '\0');
        open(path("EMPTY.TRD"));
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (0)"}));
        QCOMPARE(mainWindow->currentEntry, std::string(1, '\0'));  // the scan's result stays
        QVERIFY(!mainWindow->screenLoaded);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell"));
    }

    void nextAndPreviousWrapAround()
    {
        // With an empty list both do nothing and report nothing.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Backspace);
        QVERIFY(dialogs->errors.empty());
        QVERIFY(!mainWindow->screenLoaded);

        openThree();
        struct Step {
            Qt::Key key;
            int index;
            QColor colour;
        };
        const Step steps[] = {
            {Qt::Key_Space, 2, QColor(0, 0, 200)},     {Qt::Key_Space, 0, QColor(200, 0, 0)},
            {Qt::Key_Backspace, 2, QColor(0, 0, 200)}, {Qt::Key_Backspace, 1, QColor(0, 200, 0)},
        };
        for (const Step& s : steps) {
            QTest::keyEvent(QTest::Click, mainWindow, s.key);
            QCOMPARE(mainWindow->currentIndex, s.index);
            QCOMPARE(shown(), s.colour);
        }
        mainWindow->nextButton->click();
        QCOMPARE(mainWindow->currentIndex, 2);
        mainWindow->previousButton->click();
        QCOMPARE(mainWindow->currentIndex, 1);

        // An index left past the end by deletions fails after moving on.
        mainWindow->currentIndex = 5;
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (6)"}));
        QCOMPARE(mainWindow->currentIndex, 6);
    }

    void wheelStepsAre120UnitsAndAddUp()
    {
        openThree();
        const QPoint at = mainWindow->rect().center();
        const auto turn = [&](int delta) {
            QWheelEvent e(QPointF(at), QPointF(mainWindow->mapToGlobal(at)), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(mainWindow, &e);
        };
        turn(-240);  // two notches toward the user: two steps forward
        QCOMPARE(mainWindow->currentIndex, 0);
        turn(60);
        QCOMPARE(mainWindow->currentIndex, 0);
        turn(60);  // adds up to a notch away: one step back
        QCOMPARE(mainWindow->currentIndex, 2);
    }

    void autoShowsTheNextScreenEachInterval()
    {
        openThree();
        mainWindow->slideShowTimer->setInterval(30);
        QTest::qWait(100);
        QCOMPARE(mainWindow->currentIndex, 1);  // ticks do nothing while Auto is off
        mainWindow->autoSlideShowAction->trigger();
        QVERIFY(mainWindow->autoSlideShowAction->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow->currentIndex, 2, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow->currentIndex, 0, 2000);
        QVERIFY(mainWindow->showToolTips);  // back on after each step
        mainWindow->autoSlideShowAction->trigger();
        const int stopped = mainWindow->currentIndex;
        QTest::qWait(100);
        QCOMPARE(mainWindow->currentIndex, stopped);
    }

    void slideShowGoesOnUnderAModalWindow()
    {
        openThree();
        mainWindow->slideShowTimer->setInterval(30);
        mainWindow->autoSlideShowAction->trigger();
        int seen = -1;
        dialogs->whileModal = [&](QDialog*) {
            QTest::qWait(150);
            seen = mainWindow->currentIndex;
            return int(QDialog::Accepted);
        };
        mainWindow->setupIntervalAction->trigger();
        QCOMPARE(dialogs->modalDialogs.back(), static_cast<QDialog*>(program->windows.intervalDialog));
        QVERIFY(seen != 1);
    }

    void barsHideAndShowWithTheirSteps()
    {
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(256, 258));
        mainWindow->showToolBarAction->trigger();
        QVERIFY(!mainWindow->showToolBarAction->isChecked());
        QCOMPARE(mainWindow->clientHeight(), 216);
        QCOMPARE(mainWindow->picturePanel->height(), 191);
        mainWindow->showStatusLineAction->trigger();
        QCOMPARE(mainWindow->clientHeight(), 192);
        QCOMPARE(mainWindow->picturePanel->height(), 192);
        mainWindow->showStatusLineAction->trigger();
        mainWindow->showToolBarAction->trigger();
        QCOMPARE(mainWindow->clientHeight(), 258);
        QCOMPARE(mainWindow->picturePanel->height(), 192);
        QVERIFY(mainWindow->showToolBarAction->isChecked() && mainWindow->showStatusLineAction->isChecked());

        // 100 % with the tool bar hidden.
        mainWindow->showToolBarAction->trigger();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(256, 217));
        QCOMPARE(mainWindow->pictureView->size(), QSize(256, 192));
    }

    void borderlessModeSizesAndOverlay()
    {
        test::writeScreen(path("GAME.SCR"), 2);
        open(path("GAME.SCR"));
        mainWindow->zoomFactor = 1.5;
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QVERIFY(mainWindow->borderlessAction->isChecked());
        QVERIFY(mainWindow->menuBar()->isHidden() && mainWindow->toolBar->isHidden() &&
                mainWindow->statusLine->isHidden());
        QVERIFY(!mainWindow->showToolBarAction->isChecked() && !mainWindow->showStatusLineAction->isChecked());
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(384, 288));
        QCOMPARE(mainWindow->pictureView->pos(), QPoint(0, 0));
        QVERIFY(!mainWindow->statusOverlay->isVisible());

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F4);  // keys work with the menus hidden
        QVERIFY(mainWindow->statusOverlayAction->isChecked());
        QVERIFY(mainWindow->statusOverlay->isVisible());
        const QString text = QStringLiteral("File: [Game.scr]  Dx: 384  Dy: 288");  // the listed name
        QCOMPARE(mainWindow->statusOverlay->text(), text);
        QCOMPARE(mainWindow->statusOverlay->y(), mainWindow->picturePanel->height() - 18);
        QCOMPARE(mainWindow->statusOverlay->x(),
                 (mainWindow->frameGeometry().width() - QFontMetrics(mainWindow->font()).horizontalAdvance(text)) / 2);

        // Leaving the mode brings the menus back but not the bars, and hides the overlay.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QVERIFY(!mainWindow->borderlessAction->isChecked());
        QVERIFY(!mainWindow->menuBar()->isHidden());
        QVERIFY(mainWindow->toolBar->isHidden() && mainWindow->statusLine->isHidden());
        QVERIFY(!mainWindow->statusOverlay->isVisible());
    }

    void borderlessAtThreeKeepsTheClientSize()
    {
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_2);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);  // 3.0, zoomed
        QCOMPARE(mainWindow->zoomFactor, 3.0);
        const QSize client(mainWindow->clientWidth(), mainWindow->clientHeight());
        const QPoint picture = mainWindow->pictureView->pos();
        const int panel = mainWindow->picturePanel->height();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), client);
        QCOMPARE(mainWindow->picturePanel->height(), panel + 66);
        QCOMPARE(mainWindow->pictureView->pos(), picture);
    }

    void zoomLadderAndCentring()
    {
        struct Step {
            Qt::Key key;
            double zoom;
            QRect image;
        };
        const Step steps[] = {
            {Qt::Key_Period, 2.0, QRect(-128, -96, 512, 384)},
            {Qt::Key_Comma, 1.0, QRect(0, 0, 256, 192)},
            {Qt::Key_Comma, 0.75, QRect(32, 24, 192, 144)},
            {Qt::Key_Comma, 0.5, QRect(64, 48, 128, 96)},
            {Qt::Key_Comma, 0.25, QRect(96, 72, 64, 48)},
            {Qt::Key_Comma, 0.25, QRect(96, 72, 64, 48)},
        };
        for (const Step& s : steps) {
            QTest::keyEvent(QTest::Click, mainWindow, s.key);
            QCOMPARE(mainWindow->zoomFactor, s.zoom);
            QCOMPARE(geometryOf(mainWindow->pictureView), s.image);
        }
        QVERIFY(!mainWindow->pictureFitted());
        QCOMPARE(mainWindow->zoomXLabel->text(), QStringLiteral("Zx: 25%"));
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()),
                 QSize(256, 258));  // zoom keeps the window

        // 200 % returns to the fitted layout and sizes the window.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_2);
        QVERIFY(mainWindow->pictureFitted() && mainWindow->scale200Action->isChecked() &&
                !mainWindow->scale100Action->isChecked());
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(512, 450));
        QCOMPARE(mainWindow->pictureView->geometry(), QRect(0, 0, 512, 384));
        QCOMPARE(mainWindow->widthLabel->text(), QStringLiteral("Dx: 512"));
    }

    void panningFollowsThePointerWithinTheEdges()
    {
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);  // 512 x 384 at (-128, -96) in 256 x 192
        QWidget* img = mainWindow->pictureView;
        const auto panelPoint = [&](QPoint p) { return img->mapFrom(mainWindow->picturePanel, p); };

        // A press in the fitted layout starts nothing: covered by zooming back below.
        QTest::mousePress(img, Qt::LeftButton, {}, panelPoint({100, 100}));
        QVERIFY(mainWindow->panning);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QVERIFY(!mainWindow->showToolTips);

        // Zoom keys are ignored during the drag.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->zoomFactor, 2.0);

        QTest::mouseMove(img, panelPoint({150, 120}));  // right and down by 50, 20
        QCOMPARE(img->pos(), QPoint(-78, -76));
        QTest::mouseMove(img, panelPoint({300, 300}));  // far right and down: clamped at 0
        QCOMPARE(img->pos(), QPoint(0, 0));
        QTest::mouseMove(img, panelPoint({-400, -400}));  // far left and up: clamped at the far edges
        QCOMPARE(img->pos(), QPoint(256 - 512, 192 - 384));
        QTest::mouseRelease(img, Qt::LeftButton, {}, panelPoint({-400, -400}));
        QVERIFY(!mainWindow->panning);
        QVERIFY(mainWindow->showToolTips);
        QVERIFY(!QGuiApplication::overrideCursor());

        // Zoom in at the same factor re-centres the panned picture.
        mainWindow->zoomFactor = 8.0;
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->zoomFactor, 8.0);
        QCOMPARE(img->pos(), QPoint((256 - 2048) / 2, (192 - 1536) / 2));

        // Fitted again: a press starts no drag.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!mainWindow->panning);
        QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void centerWhileMaximizedOnlyChecks()
    {
        mainWindow->centerWindowAction->trigger();  // off
        QVERIFY(!mainWindow->centerWindowAction->isChecked());
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        QVERIFY(mainWindow->maximizedAction->isChecked());
        QTRY_VERIFY(mainWindow->isMaximized() && mainWindow->width() > 256);
        const QSize maximized = mainWindow->size();
        mainWindow->centerWindowAction->trigger();
        QVERIFY(mainWindow->centerWindowAction->isChecked());
        QVERIFY(mainWindow->maximizedAction->isChecked());
        QCOMPARE(mainWindow->size(), maximized);

        // On while 100 % is checked and zoomed: back to the fitted 100 %.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        mainWindow->centerWindowAction->trigger();  // off
        mainWindow->centerWindowAction->trigger();  // on
        QCOMPARE(mainWindow->zoomFactor, 1.0);
        QVERIFY(mainWindow->pictureFitted());
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(256, 258));
    }

    void maximizeTakesTheZoomOfTheMaximizedPicture()
    {
        mainWindow->centerWindowAction->trigger();  // off: the window stays where it is put
        mainWindow->move(40, 30);
        QTRY_COMPARE(mainWindow->pos(), QPoint(40, 30));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        // The window system applies the state later; the zoom follows the size that arrives.
        QTRY_VERIFY(mainWindow->width() > 256);
        const int w = mainWindow->pictureView->width();
        QCOMPARE(w, mainWindow->picturePanel->width());
        QCOMPARE(mainWindow->zoomFactor, w / 256.0);
        QCOMPARE(mainWindow->widthLabel->text(), QStringLiteral("Dx: %1").arg(w));

        // Zoom in: one step (+1) above the maximized factor, beyond the panel, centred.
        QVERIFY(w < 8 * 256);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->zoomFactor, w / 256.0 + 1);
        QCOMPARE(mainWindow->pictureView->width(), w + 256);
        QCOMPARE(mainWindow->pictureView->x(), -128);
        QVERIFY(mainWindow->pictureView->height() > mainWindow->picturePanel->height());
        QCOMPARE(mainWindow->widthLabel->text(), QStringLiteral("Dx: %1").arg(w + 256));

        // 100 % brings the window back where it was.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTRY_COMPARE(mainWindow->width(), 256);
        QTRY_COMPARE(mainWindow->pos(), QPoint(40, 30));
    }

    void aMaximizedStartTakesTheZoomOnceShown()
    {
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        QTRY_VERIFY(mainWindow->width() > 256);
        stop();  // saved as maximized
        start();
        QVERIFY(mainWindow->maximizedAction->isChecked());
        QTRY_VERIFY(mainWindow->width() > 256);
        QTRY_COMPARE(mainWindow->zoomFactor, mainWindow->pictureView->width() / 256.0);
        QCOMPARE(mainWindow->widthLabel->text(), QStringLiteral("Dx: %1").arg(mainWindow->pictureView->width()));
    }
};

QTEST_MAIN(ViewerTest)
#include "test_viewer.moc"

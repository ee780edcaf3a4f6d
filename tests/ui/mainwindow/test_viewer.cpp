// The viewer's commands on the real main window: opening through the dialog
// seam, stepping through the list, the slide show, the bars, the borderless
// mode with its overlay, zoom, window scale and panning.
#include "support/Children.h"
#include "support/ProgramFixture.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/filelist/FileListWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

using namespace pxw;

namespace {

QRect geometryOf(const QWidget* w) { return w->geometry(); }

}  // namespace

class ViewerTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:

    // Three screens: A.scr red, B.scr green, C.scr blue.
    void openThree()
    {
        test::writeScreen(path("A.scr"), 2);
        test::writeScreen(path("B.scr"), 4);
        test::writeScreen(path("C.scr"), 1);
        openAsUser(path("B.scr"));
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
        QCOMPARE(fileList().count(), 3);
        QCOMPARE(mainWindow->viewer().currentIndex(), 1);
        QCOMPARE(mainWindow->viewer().currentEntry(), path("B.scr"));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [B.scr]"));
        QCOMPARE(shownColour(), QColor(0, 200, 0));
        QVERIFY(dialogs->errors.empty());

        // A cancelled dialog changes nothing.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F3);
        QCOMPARE(mainWindow->viewer().currentEntry(), path("B.scr"));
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
        openAsUser(path("GAMES.TRD"));
        QCOMPARE(fileList().count(), 1);
        QCOMPARE(mainWindow->viewer().currentEntry(), path("GAMES.TRD") + "/PICTURE  > 4096,6912");
        QCOMPARE(program->windows.fileListWindow->windowTitle(), QStringLiteral("File List.  Files: 1"));
        QCOMPARE(shownColour(), QColor(200, 200, 0));
    }

    // GAME.SCR beside Game.scr: both list as the one normalised name, yet
    // the file the user picks is the one shown, by F3 or on the command line.
    void ofTwoFilesDifferingInCaseThePickedOneIsShown()
    {
        test::writeScreen(path("GAME.SCR"), 2);  // red
        test::writeScreen(path("Game.scr"), 4);  // green
        openAsUser(path("GAME.SCR"));
        QCOMPARE(fileList().count(), 1);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(shownColour(), QColor(200, 0, 0));
        openAsUser(path("Game.scr"));
        QCOMPARE(shownColour(), QColor(0, 200, 0));

        stop();
        start(path("GAME.SCR"));
        QTRY_COMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(shownColour(), QColor(200, 0, 0));
    }

    // A multicolour picture lists and shows beside the screens of its
    // folder; one of a wrong length is reported and the viewer goes on.
    void aMulticolourPictureOfAWrongLengthIsReportedAndSteppedOver()
    {
        std::string art(12288, '\0');
        std::fill(art.begin() + 6144, art.end(), char(4 << 3));  // green paper on every pixel row
        std::ofstream(path("art.mlt"), std::ios::binary) << art;
        std::ofstream(path("bad.mlt"), std::ios::binary) << std::string(12000, '\0');
        test::writeScreen(path("pic.scr"), 2);  // red
        openAsUser(path("art.mlt"));
        QCOMPARE(fileList().count(), 3);
        QCOMPARE(shownColour(), QColor(0, 200, 0));
        QVERIFY(dialogs->errors.empty());
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QCOMPARE(dialogs->errors,
                 (std::vector<QString>{"bad.mlt is not a multicolour picture: 12000 bytes, expected 12288"}));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
        QCOMPARE(shownColour(), QColor(200, 0, 0));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
    }

    // FLASH on the window flashes per attribute in a multicolour picture's
    // rows and in each frame of a gigascreen picture, where the blend of
    // the flashing frame with the other one flashes.
    void flashFlashesMulticolourAndGigascreenPictures()
    {
        const char flashing = char(0x80 | 2 << 3 | 1);  // red paper, blue ink, flashing
        std::string mlt(12288, '\0');
        std::fill(mlt.begin() + 6144, mlt.end(), flashing);
        std::ofstream(path("a.mlt"), std::ios::binary) << mlt;
        std::string img(13824, '\0');
        std::fill(img.begin() + 6144, img.begin() + 6912, flashing);
        std::fill(img.begin() + 6912 + 6144, img.end(), char(4 << 3));  // green paper
        std::ofstream(path("b.img"), std::ios::binary) << img;
        openAsUser(path("a.mlt"));
        test::setChecked(mainWindow, "flashAction", true);
        const auto tick = [this] { emit test::child<Timer>(mainWindow, "flashTimer")->timeout(); };
        const auto phase = [this] { return mainWindow->viewer().flashPhase(); };

        if (phase() != 0)
            tick();
        QCOMPARE(shownColour(), QColor(200, 0, 0));
        tick();
        QCOMPARE(shownColour(), QColor(0, 0, 200));
        openAsUser(path("b.img"));
        if (phase() != 0)
            tick();
        QCOMPARE(shownColour(), QColor(100, 100, 0));  // red and green
        tick();
        QCOMPARE(shownColour(), QColor(0, 100, 100));  // blue and green
        QVERIFY(dialogs->errors.empty());
    }

    // Stepping between pictures of other sizes (a screen, a 384 x 304 border
    // screen, a 512 x 384 Timex hi-res picture) sizes the 100 % and 200 %
    // windows as the scale keys do; a zoom keeps its factor, centred anew;
    // the borderless window follows too.
    void picturesOfOtherSizesSizeTheWindow()
    {
        test::writeScreen(path("a.scr"), 2);       // red
        std::string bsc(11136, char(1 | 1 << 3));  // blue border
        std::fill(bsc.begin(), bsc.begin() + 6144, '\0');
        std::fill(bsc.begin() + 6144, bsc.begin() + 6912, char(4 << 3));  // green screen
        std::ofstream(path("b.bsc"), std::ios::binary) << bsc;
        std::string hiRes(12289, '\0');
        hiRes[12288] = char(2 << 3);  // bright red ink, bright cyan paper
        std::ofstream(path("c.scr"), std::ios::binary) << hiRes;
        const auto view = [this] { return test::child<PictureView>(mainWindow, "pictureView"); };
        const auto client = [this] { return QSize(mainWindow->clientWidth(), mainWindow->clientHeight()); };
        const auto label = [this](const char* name) { return test::child<QLabel>(mainWindow, name)->text(); };

        openAsUser(path("a.scr"));
        QCOMPARE(fileList().count(), 3);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QCOMPARE(client(), QSize(256, 192 + 66));

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);  // the border screen at 100 %
        QCOMPARE(view()->picture().size(), QSize(384, 304));
        QCOMPARE(client(), QSize(384, 304 + 66));
        QCOMPARE(view()->geometry(), QRect(0, 0, 384, 304));
        QCOMPARE(view()->picture().pixelColor(0, 0), QColor(0, 0, 200));
        QCOMPARE(view()->picture().pixelColor(192, 152), QColor(0, 200, 0));
        QCOMPARE(label("widthLabel"), QStringLiteral("Dx: 384"));
        QCOMPARE(label("heightLabel"), QStringLiteral("Dy: 304"));
        QCOMPARE(label("zoomYLabel"), QStringLiteral("Zy: 100%"));

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);  // Timex hi-res at 100 %
        QCOMPARE(view()->picture().size(), QSize(512, 384));
        QCOMPARE(client(), QSize(512, 384 + 66));
        QCOMPARE(view()->picture().pixelColor(0, 0), QColor(0, 255, 255));
        QCOMPARE(label("widthLabel"), QStringLiteral("Dx: 512"));
        QCOMPARE(label("heightLabel"), QStringLiteral("Dy: 384"));
        // Its colours are its own: Color and Brightness cannot switch them.
        QVERIFY(!test::action(mainWindow, "colorAction")->isEnabled());
        QVERIFY(!test::action(mainWindow, "brightnessAction")->isEnabled());
        QVERIFY(test::action(mainWindow, "colorAction")->isChecked());
        // Ctrl+C copies it at its own size times the export scale.
        test::action(mainWindow, "exportScale2Action")->trigger();
        QApplication::clipboard()->clear();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(1024, 768));
        QCOMPARE(copied.pixelColor(1023, 767), QColor(0, 255, 255));

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_2);  // 200 %
        QCOMPARE(client(), QSize(1024, 768 + 66));
        QCOMPARE(view()->geometry(), QRect(0, 0, 1024, 768));
        QCOMPARE(label("zoomXLabel"), QStringLiteral("Zx: 200%"));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Backspace);  // the border screen at 200 %
        QCOMPARE(client(), QSize(768, 608 + 66));
        QCOMPARE(label("heightLabel"), QStringLiteral("Dy: 608"));
        QVERIFY(test::action(mainWindow, "colorAction")->isEnabled());
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Backspace);  // the screen at 200 %
        QCOMPARE(client(), QSize(512, 384 + 66));
        QCOMPARE(view()->picture().size(), QSize(256, 192));

        // Zoomed: the factor stays and the picture is centred in the panel.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);  // the border screen at 200 %
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->viewer().zoomFactor(), 3.0);
        QCOMPARE(view()->geometry(), QRect((768 - 1152) / 2, (608 - 912) / 2, 1152, 912));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);  // Timex hi-res, zoomed
        QCOMPARE(client(), QSize(768, 608 + 66));
        QCOMPARE(mainWindow->viewer().zoomFactor(), 3.0);
        QCOMPARE(view()->geometry(), QRect((768 - 1536) / 2, (608 - 1152) / 2, 1536, 1152));
        QCOMPARE(label("zoomXLabel"), QStringLiteral("Zx: 300%"));
        QCOMPARE(label("widthLabel"), QStringLiteral("Dx: 1536"));

        // Borderless at 100 %: the window is the picture, whichever comes.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QCOMPARE(client(), QSize(512, 384));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Backspace);  // the border screen
        QCOMPARE(client(), QSize(384, 304));
        QCOMPARE(view()->geometry(), QRect(0, 0, 384, 304));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F4);
        QCOMPARE(test::child<ShadowLabel>(mainWindow, "statusOverlay")->text(),
                 QStringLiteral("File: [B.bsc]  Dx: 384  Dy: 304"));  // the listed name
        QVERIFY(dialogs->errors.empty());
    }

    void openAnEmptyDiskIntoAnEmptyListSaysItHoldsNoScreens()
    {
        std::ofstream(path("EMPTY.TRD"), std::ios::binary) << std::string(4096, '\0');
        openAsUser(path("EMPTY.TRD"));
        QCOMPARE(dialogs->errors, (std::vector<QString>{"EMPTY.TRD holds no screens"}));
        QVERIFY(mainWindow->viewer().currentEntry().empty());  // nothing listed: the entry stays as it was
        QVERIFY(!mainWindow->viewer().screenLoaded());
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell"));
    }

    void nextAndPreviousWrapAround()
    {
        // With an empty list both do nothing and report nothing.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Backspace);
        QVERIFY(dialogs->errors.empty());
        QVERIFY(!mainWindow->viewer().screenLoaded());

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
            QCOMPARE(mainWindow->viewer().currentIndex(), s.index);
            QCOMPARE(shownColour(), s.colour);
        }
        test::child<QToolButton>(mainWindow, "nextButton")->click();
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
        test::child<QToolButton>(mainWindow, "previousButton")->click();
        QCOMPARE(mainWindow->viewer().currentIndex(), 1);

        // Entries deleted in the file list: the entry shown stays current,
        // and stepping goes on to entries that are still listed.
        for (const char* name : {"D.scr", "E.scr", "F.scr"})
            test::writeScreen(path(name), 3);
        openAsUser(path("F.scr"));
        QCOMPARE(mainWindow->viewer().currentIndex(), 5);
        FileListWindow* listWindow = program->windows.fileListWindow;
        listWindow->show();
        const auto deleteRow = [&](int row) {
            listWindow->listView->setCurrentIndex(listWindow->entries->index(row));
            QTest::keyEvent(QTest::Click, listWindow->listView, Qt::Key_Delete);
        };
        for (int k = 0; k < 3; ++k)
            deleteRow(0);  // A, B and C, all before F
        QCOMPARE(fileList().count(), 3);
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
        struct Delete {
            int row;        // -1: none
            Qt::Key key;
            const char* shown;
        };
        const Delete deletes[] = {
            {-1, Qt::Key_Space, "D.scr"},     // past the last entry to the first
            {0, Qt::Key_Space, "E.scr"},      // D, the current one, gone: forward is what now is next
            {-1, Qt::Key_Backspace, "F.scr"},
            {1, Qt::Key_Backspace, "E.scr"},  // F gone: back is the one before it
            {-1, Qt::Key_Space, "E.scr"},     // the one entry left
        };
        for (const Delete& d : deletes) {
            if (d.row >= 0)
                deleteRow(d.row);
            QTest::keyEvent(QTest::Click, mainWindow, d.key);
            QCOMPARE(mainWindow->viewer().currentEntry(), path(d.shown));
            QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [%1]").arg(QLatin1String(d.shown)));
        }
        QVERIFY(dialogs->errors.empty());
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
        QCOMPARE(mainWindow->viewer().currentIndex(), 0);
        turn(60);
        QCOMPARE(mainWindow->viewer().currentIndex(), 0);
        turn(60);  // adds up to a notch away: one step back
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
    }

    void autoShowsTheNextScreenEachInterval()
    {
        openThree();
        test::child<Timer>(mainWindow, "slideShowTimer")->setInterval(30);
        QTest::qWait(100);
        QCOMPARE(mainWindow->viewer().currentIndex(), 1);  // ticks do nothing while Auto is off
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        QVERIFY(test::action(mainWindow, "autoSlideShowAction")->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow->viewer().currentIndex(), 2, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow->viewer().currentIndex(), 0, 2000);
        QVERIFY(mainWindow->viewer().showToolTips());  // back on after each step
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        const int stopped = mainWindow->viewer().currentIndex();
        QTest::qWait(100);
        QCOMPARE(mainWindow->viewer().currentIndex(), stopped);
    }

    // A load failing in the slide show stops it before its one box, which
    // names the file: ticks while the box is up bring no more. Auto starts
    // it again.
    void aFailingLoadStopsTheSlideShowBeforeItsBox()
    {
        openThree();
        std::remove(path("C.scr").c_str());
        test::child<Timer>(mainWindow, "slideShowTimer")->setInterval(10);
        dialogs->whileError = [] { QTest::qWait(150); };
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->errors.size(), std::size_t(1), 2000);
        QTest::qWait(100);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"C.scr: File not found"}));
        QVERIFY(!test::action(mainWindow, "autoSlideShowAction")->isChecked());
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
        // The file is back (else the show would meet it again on its round).
        test::writeScreen(path("C.scr"), 1);
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        QVERIFY(test::action(mainWindow, "autoSlideShowAction")->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow->viewer().currentIndex(), 0, 2000);
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
    }

    void slideShowGoesOnUnderAModalWindow()
    {
        openThree();
        test::child<Timer>(mainWindow, "slideShowTimer")->setInterval(30);
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        int seen = -1;
        dialogs->whileModal = [&](QDialog*) {
            QTest::qWait(150);
            seen = mainWindow->viewer().currentIndex();
            return int(QDialog::Accepted);
        };
        test::action(mainWindow, "setupIntervalAction")->trigger();
        QCOMPARE(dialogs->modalDialogs.back(), static_cast<QDialog*>(program->windows.intervalDialog));
        QVERIFY(seen != 1);
    }

    void barsHideAndShowWithTheirHeights()
    {
        // The window changes by each bar's own height, so the picture panel
        // keeps its size and the picture its scale.
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(256, 258));
        test::action(mainWindow, "showToolBarAction")->trigger();
        QVERIFY(!test::action(mainWindow, "showToolBarAction")->isChecked());
        QCOMPARE(mainWindow->clientHeight(), 217);
        QCOMPARE(test::child<QWidget>(mainWindow, "picturePanel")->height(), 192);
        test::action(mainWindow, "showStatusLineAction")->trigger();
        QCOMPARE(mainWindow->clientHeight(), 192);
        QCOMPARE(test::child<QWidget>(mainWindow, "picturePanel")->height(), 192);
        test::action(mainWindow, "showStatusLineAction")->trigger();
        test::action(mainWindow, "showToolBarAction")->trigger();
        QCOMPARE(mainWindow->clientHeight(), 258);
        QCOMPARE(test::child<QWidget>(mainWindow, "picturePanel")->height(), 192);
        QVERIFY(test::action(mainWindow, "showToolBarAction")->isChecked() &&
                test::action(mainWindow, "showStatusLineAction")->isChecked());

        // 100 % with the tool bar hidden.
        test::action(mainWindow, "showToolBarAction")->trigger();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(256, 217));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->size(), QSize(256, 192));
    }

    void borderlessModeSizesAndOverlay()
    {
        // A zoom of 150 % comes from the settings file alone (no window
        // scale line applies after it).
        stop();
        SettingsState settings;
        settings.zoomFactor = 1.5;
        settings.windowScale = 0;
        writeSettingsFile(path("pxw.ini"), settings);
        start();
        test::writeScreen(path("GAME.SCR"), 2);
        openAsUser(path("GAME.SCR"));
        QCOMPARE(mainWindow->viewer().zoomFactor(), 1.5);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QVERIFY(test::action(mainWindow, "borderlessAction")->isChecked());
        QVERIFY(mainWindow->menuBar()->isHidden() && test::child<QFrame>(mainWindow, "toolBar")->isHidden() &&
                test::child<QFrame>(mainWindow, "statusLine")->isHidden());
        QVERIFY(!test::action(mainWindow, "showToolBarAction")->isChecked() &&
                !test::action(mainWindow, "showStatusLineAction")->isChecked());
        // 150 % is drawn at the nearest whole scale, halves up: 2 x 2 pixels.
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(512, 384));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->pos(), QPoint(0, 0));
        QVERIFY(!test::child<ShadowLabel>(mainWindow, "statusOverlay")->isVisible());

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F4);  // keys work with the menus hidden
        QVERIFY(test::action(mainWindow, "statusOverlayAction")->isChecked());
        QVERIFY(test::child<ShadowLabel>(mainWindow, "statusOverlay")->isVisible());
        const QString text = QStringLiteral("File: [Game.scr]  Dx: 512  Dy: 384");  // the listed name
        QCOMPARE(test::child<ShadowLabel>(mainWindow, "statusOverlay")->text(), text);
        QCOMPARE(test::child<ShadowLabel>(mainWindow, "statusOverlay")->y(),
                 test::child<QWidget>(mainWindow, "picturePanel")->height() - 18);
        QCOMPARE(test::child<ShadowLabel>(mainWindow, "statusOverlay")->x(),
                 (mainWindow->frameGeometry().width() - QFontMetrics(mainWindow->font()).horizontalAdvance(text)) / 2);

        // Leaving the mode brings the menus back but not the bars, and hides the overlay.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QVERIFY(!test::action(mainWindow, "borderlessAction")->isChecked());
        QVERIFY(!mainWindow->menuBar()->isHidden());
        QVERIFY(test::child<QFrame>(mainWindow, "toolBar")->isHidden() &&
                test::child<QFrame>(mainWindow, "statusLine")->isHidden());
        QVERIFY(!test::child<ShadowLabel>(mainWindow, "statusOverlay")->isVisible());
    }

    void borderlessAtThreeKeepsTheClientSize()
    {
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_2);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);  // 3.0, zoomed
        QCOMPARE(mainWindow->viewer().zoomFactor(), 3.0);
        const QSize client(mainWindow->clientWidth(), mainWindow->clientHeight());
        const QPoint picture = test::child<PictureView>(mainWindow, "pictureView")->pos();
        const int panel = test::child<QWidget>(mainWindow, "picturePanel")->height();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_4);
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), client);
        QCOMPARE(test::child<QWidget>(mainWindow, "picturePanel")->height(), panel + 66);
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->pos(), picture);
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
            QCOMPARE(mainWindow->viewer().zoomFactor(), s.zoom);
            QCOMPARE(geometryOf(test::child<PictureView>(mainWindow, "pictureView")), s.image);
        }
        QVERIFY(!mainWindow->pictureFitted());
        QCOMPARE(test::child<QLabel>(mainWindow, "zoomXLabel")->text(), QStringLiteral("Zx: 25%"));
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()),
                 QSize(256, 258));  // zoom keeps the window

        // 200 % returns to the fitted layout and sizes the window.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_2);
        QVERIFY(mainWindow->pictureFitted() && test::action(mainWindow, "scale200Action")->isChecked() &&
                !test::action(mainWindow, "scale100Action")->isChecked());
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(512, 450));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->geometry(), QRect(0, 0, 512, 384));
        QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(), QStringLiteral("Dx: 512"));
    }

    void panningFollowsThePointerWithinTheEdges()
    {
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);  // 512 x 384 at (-128, -96) in 256 x 192
        QWidget* img = test::child<PictureView>(mainWindow, "pictureView");
        const auto panelPoint = [&](QPoint p) {
            return img->mapFrom(test::child<QWidget>(mainWindow, "picturePanel"), p);
        };

        // A press in the fitted layout starts nothing: covered by zooming back below.
        QTest::mousePress(img, Qt::LeftButton, {}, panelPoint({100, 100}));
        QVERIFY(mainWindow->viewer().panning());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QVERIFY(!mainWindow->viewer().showToolTips());

        // Zoom keys are ignored during the drag.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->viewer().zoomFactor(), 2.0);

        QTest::mouseMove(img, panelPoint({150, 120}));  // right and down by 50, 20
        QCOMPARE(img->pos(), QPoint(-78, -76));
        QTest::mouseMove(img, panelPoint({300, 300}));  // far right and down: clamped at 0
        QCOMPARE(img->pos(), QPoint(0, 0));
        QTest::mouseMove(img, panelPoint({-400, -400}));  // far left and up: clamped at the far edges
        QCOMPARE(img->pos(), QPoint(256 - 512, 192 - 384));
        QTest::mouseRelease(img, Qt::LeftButton, {}, panelPoint({-400, -400}));
        QVERIFY(!mainWindow->viewer().panning());
        QVERIFY(mainWindow->viewer().showToolTips());
        QVERIFY(!QGuiApplication::overrideCursor());

        // Zoom in at the same factor re-centres the panned picture.
        for (int k = 0; k < 6; ++k)  // 2 -> 8, the last step of the ladder
            QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->viewer().zoomFactor(), 8.0);
        QTest::mousePress(img, Qt::LeftButton, {}, panelPoint({100, 100}));
        QTest::mouseMove(img, panelPoint({-2000, -2000}));
        QTest::mouseRelease(img, Qt::LeftButton, {}, panelPoint({-2000, -2000}));
        QCOMPARE(img->pos(), QPoint(256 - 2048, 192 - 1536));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->viewer().zoomFactor(), 8.0);
        QCOMPARE(img->pos(), QPoint((256 - 2048) / 2, (192 - 1536) / 2));

        // Fitted again: a press starts no drag.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!mainWindow->viewer().panning());
        QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void centerWhileMaximizedOnlyChecks()
    {
        test::action(mainWindow, "centerWindowAction")->trigger();  // off
        QVERIFY(!test::action(mainWindow, "centerWindowAction")->isChecked());
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        QVERIFY(test::action(mainWindow, "maximizedAction")->isChecked());
        QTRY_VERIFY(mainWindow->isMaximized() && mainWindow->width() > 256);
        const QSize maximized = mainWindow->size();
        test::action(mainWindow, "centerWindowAction")->trigger();
        QVERIFY(test::action(mainWindow, "centerWindowAction")->isChecked());
        QVERIFY(test::action(mainWindow, "maximizedAction")->isChecked());
        QCOMPARE(mainWindow->size(), maximized);

        // On while 100 % is checked and zoomed: back to the fitted 100 %.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        test::action(mainWindow, "centerWindowAction")->trigger();  // off
        test::action(mainWindow, "centerWindowAction")->trigger();  // on
        QCOMPARE(mainWindow->viewer().zoomFactor(), 1.0);
        QVERIFY(mainWindow->pictureFitted());
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(256, 258));
    }

    void maximizeTakesTheZoomOfTheMaximizedPicture()
    {
        test::action(mainWindow, "centerWindowAction")->trigger();  // off: the window stays where it is put
        mainWindow->move(40, 30);
        QTRY_COMPARE(mainWindow->pos(), QPoint(40, 30));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        // The window system applies the state later; the zoom follows the size that arrives.
        QTRY_VERIFY(mainWindow->width() > 256);
        const int w = test::child<PictureView>(mainWindow, "pictureView")->width();
        QCOMPARE(w, test::child<QWidget>(mainWindow, "picturePanel")->width());
        QCOMPARE(mainWindow->viewer().zoomFactor(), w / 256.0);
        QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(), QStringLiteral("Dx: %1").arg(w));

        // Zoom in: one step (+1) above the maximized factor, beyond the panel,
        // centred, drawn at the nearest whole scale (halves up).
        QVERIFY(w < 8 * 256);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Period);
        QCOMPARE(mainWindow->viewer().zoomFactor(), w / 256.0 + 1);
        const int zoomed = 256 * int(std::floor(w / 256.0 + 1 + 0.5));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->width(), zoomed);
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->x(), (w - zoomed) / 2);
        QVERIFY(test::child<PictureView>(mainWindow, "pictureView")->height() >
                test::child<QWidget>(mainWindow, "picturePanel")->height());
        QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(), QStringLiteral("Dx: %1").arg(zoomed));

        // 100 % brings the window back where it was.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_1);
        QTRY_COMPARE(mainWindow->width(), 256);
        QTRY_COMPARE(mainWindow->pos(), QPoint(40, 30));
    }

    // The maximized window keeps the picture fitted and takes the zoom of
    // each picture's own size.
    void aMaximizedWindowTakesTheZoomOfEachPictureSize()
    {
        test::writeScreen(path("a.scr"), 2);
        std::ofstream(path("b.bsc"), std::ios::binary) << std::string(11136, '\0');
        openAsUser(path("a.scr"));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        QTRY_VERIFY(mainWindow->width() > 256);
        QWidget* panel = test::child<QWidget>(mainWindow, "picturePanel");
        const int w = panel->width();
        QCOMPARE(mainWindow->viewer().zoomFactor(), w / 256.0);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture().size(), QSize(384, 304));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->geometry(), panel->rect());
        QCOMPARE(mainWindow->viewer().zoomFactor(), w / 384.0);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Backspace);
        QCOMPARE(mainWindow->viewer().zoomFactor(), w / 256.0);
    }

    void aMaximizedStartTakesTheZoomOnceShown()
    {
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_3);
        QTRY_VERIFY(mainWindow->width() > 256);
        stop();  // saved as maximized
        start();
        QVERIFY(test::action(mainWindow, "maximizedAction")->isChecked());
        QTRY_VERIFY(mainWindow->width() > 256);
        QTRY_COMPARE(mainWindow->viewer().zoomFactor(),
                     test::child<PictureView>(mainWindow, "pictureView")->width() / 256.0);
        QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(),
                 QStringLiteral("Dx: %1").arg(test::child<PictureView>(mainWindow, "pictureView")->width()));
    }
};

QTEST_MAIN(ViewerTest)
#include "test_viewer.moc"

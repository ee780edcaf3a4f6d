// The main window after start-up: its layout, menus, timers, display
// switches and the windows it opens, driven through real actions and keys.
#include "core/formats/StandardScreen.h"
#include "support/Children.h"
#include "support/FakeDialogs.h"
#include "ui/Program.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/platform/Application.h"

#include <QActionGroup>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pxw;

namespace {

// Shows a screen whose first cell has ink pixels at x 0..3 and paper at
// x 4..7 and the given attribute; every other byte is 0.
void paintFirstCell(MainWindow& f, std::uint8_t attr)
{
    // Starts from an all-zero screen, so every cell but the first has attribute 0, which is black
    // ink on black paper.
    std::vector<std::uint8_t> screen(kScreenBytes, 0);
    // In each of the cell's eight pixel rows, byte 0xF0 sets the four high bits, the leftmost four
    // pixels, to ink, and leaves x 4..7 as paper.
    for (int y = 0; y < 8; ++y)
        screen[pixelOffset(y, 0)] = 0xF0;
    // One attribute byte covers the whole 8 x 8 cell, so writing it for row 0 colours all eight
    // rows set above.
    screen[attributeOffset(0, 0)] = attr;
    f.showPicture(decodeStandardScreen(screen));
}

// Reads the view's picture image, one pixel per picture pixel, not a grab of the screen, so the
// result does not change with zoom, window scale or device pixel ratio.
QColor pictureAt(const MainWindow& f, int x, int y)
{
    return test::child<PictureView>(&f, "pictureView")->picture().pixelColor(x, y);
}

QColor paletteColour(const MainWindow& f, int k)
{
    // The palette value holds red in its low byte, green in the next and blue in the third; for
    // example index 1 at start-up is 13107200 = 0xC80000, which unpacks to red 0, green 0, blue
    // 200.
    const std::uint32_t v = paletteColorValue(f.viewer().palette(), k);
    return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

}  // namespace

// Builds its own Program for each test from a settings file in a temporary folder, so tests can
// check the state before the event loop first runs.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // A fresh one for each test, made in init and deleted in cleanup; tests read what it recorded
    // (modal dialogs shown, errors) and queue its answers to save dialogs.
    test::FakeDialogs* dialogs = nullptr;
    // Owns the windows; resetting it destroys them, which is why mainWindow is cleared with it.
    std::unique_ptr<Program> program;
    MainWindow* mainWindow = nullptr;

    // Kept for the life of the test object, so every test's settings file lies in the same folder.
    QTemporaryDir settingsDir;

    // Creates the windows as the program does, without running the event loop.
    void create(const std::string& argument = {})
    {
        // Every start begins from a first run.
        const QString settings = settingsDir.filePath(QStringLiteral("pxw.ini"));
        // Deleting the file before each Program means nothing an earlier Program left in it
        // carries over into the next test.
        QFile::remove(settings);
        program = std::make_unique<Program>(argument, settings.toStdString());
        mainWindow = program->mainWindow;
    }

    void start(const std::string& argument = {})
    {
        create(argument);
        // Waiting until the window is active matters because the tests send keys to it, and the
        // shortcuts act only once it has focus.
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
    }

private slots:
    void init() { dialogs = new test::FakeDialogs; }

    void cleanup()
    {
        // The Program and its windows are destroyed before the fakes are deleted; mainWindow
        // pointed into that Program, so it is cleared.
        program.reset();
        mainWindow = nullptr;
        delete dialogs;
    }

    void startUpLayout()
    {
        start();
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(applicationTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(mainWindow->toolTip(), QStringLiteral("Pixwell"));
        // The client height is the sum of its three parts: 41 for the tool bar, 192 for the
        // picture panel and 25 for the status line, which gives 258.
        QCOMPARE(mainWindow->clientWidth(), 256);
        QCOMPARE(mainWindow->clientHeight(), 258);
        QCOMPARE(test::child<QFrame>(mainWindow, "toolBar")->geometry(), QRect(0, 0, 256, 41));
        QCOMPARE(test::child<QWidget>(mainWindow, "picturePanel")->geometry(), QRect(0, 41, 256, 192));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->geometry(), QRect(0, 0, 256, 192));
        // The status line starts at y 233, which is the tool bar's 41 plus the panel's 192.
        QCOMPARE(test::child<QFrame>(mainWindow, "statusLine")->geometry(), QRect(0, 233, 256, 25));
        QVERIFY(!test::child<ShadowLabel>(mainWindow, "statusOverlay")->isVisible());
        QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(), QStringLiteral("Dx: 256"));
        QCOMPARE(test::child<QLabel>(mainWindow, "zoomYLabel")->text(), QStringLiteral("Zy: 100%"));
        QCOMPARE(mainWindow->viewer().zoomFactor(), 1.0);
        QVERIFY(!mainWindow->viewer().commandLineLoadPending());
        QVERIFY(!mainWindow->viewer().screenLoaded());

        // Before any screen is loaded, the picture is a full-size 256 x 192 image in which every
        // pixel is black.
        const QImage& pic = test::child<PictureView>(mainWindow, "pictureView")->picture();
        QCOMPARE(pic.size(), QSize(256, 192));
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                QCOMPARE(pic.pixelColor(x, y), QColor(Qt::black));
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 1), 13107200u);

        // The picture on screen: black pixels inside the window, with a line
        // across the middle that says how to begin.
        const QImage shot = mainWindow->grab().toImage();
        const auto* view = test::child<PictureView>(mainWindow, "pictureView");
        for (const QPoint p : {QPoint(2, 2), QPoint(128, 20), QPoint(253, 189)})
            QCOMPARE(shot.pixelColor(view->mapTo(mainWindow, p)), QColor(Qt::black));
        QCOMPARE(view->hint(), QStringLiteral("Open a screen with F3, or drop one here"));
    }

    // A picture of another size than a screen's: the window's scales, zoom,
    // centring, the status line and the export all follow its own size.
    void pictureOfAnotherSizeFollowsItsOwnSize()
    {
        start();
        // A 384 x 304 picture whose colour index is (x / 8 + y) % 16, so it changes every eight
        // columns and every row; at (9, 2) it is 9 / 8 + 2 = 3.
        Picture big;
        big.width = 384;
        big.height = 304;
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                big.pixels.push_back(pixelCode((x / 8 + y) % 16, false));
        mainWindow->showPicture(big);
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture().size(), QSize(384, 304));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture().pixelColor(9, 2),
                 paletteColour(*mainWindow, 3));

        test::action(mainWindow, "scale100Action")->trigger();
        // QTRY_COMPARE keeps the event loop running until the panel reaches its new size, so a
        // resize that lands after the trigger is still caught.
        QTRY_COMPARE(test::child<QWidget>(mainWindow, "picturePanel")->size(), QSize(384, 304));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->geometry(), QRect(0, 0, 384, 304));
        QCOMPARE(test::child<QLabel>(mainWindow, "widthLabel")->text(), QStringLiteral("Dx: 384"));
        QCOMPARE(test::child<QLabel>(mainWindow, "zoomXLabel")->text(), QStringLiteral("Zx: 100%"));
        QCOMPARE(test::child<QLabel>(mainWindow, "zoomYLabel")->text(), QStringLiteral("Zy: 100%"));

        test::action(mainWindow, "scale200Action")->trigger();
        // At 200 % each side doubles, so 384 x 304 becomes 768 x 608, and the status line shows
        // the doubled height.
        QTRY_COMPARE(test::child<QWidget>(mainWindow, "picturePanel")->size(), QSize(768, 608));
        QCOMPARE(test::child<QLabel>(mainWindow, "heightLabel")->text(), QStringLiteral("Dy: 608"));
        QCOMPARE(test::child<QLabel>(mainWindow, "zoomYLabel")->text(), QStringLiteral("Zy: 200%"));

        // Zoomed in the 200 % window: 3 x 384 wide, centred, partly cut off.
        test::action(mainWindow, "zoomInAction")->trigger();
        QCOMPARE(mainWindow->viewer().zoomFactor(), 3.0);
        // The 3x view measures 1152 x 912 and is centred in the 768 x 608 panel, which puts it at
        // (-192, -152), so it is cut off on all four sides.
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->geometry(),
                 QRect((768 - 1152) / 2, (608 - 912) / 2, 1152, 912));
        QCOMPARE(test::child<QLabel>(mainWindow, "zoomXLabel")->text(), QStringLiteral("Zx: 300%"));

        // The export holds the picture at its own size times the export scale.
        const QString file = settingsDir.filePath(QStringLiteral("big.png"));
        // Queues the answer the fake save dialog will return: the file name to write and a second
        // value.
        dialogs->saveAnswers.push_back(FileDialogResult{file, 3});
        test::action(mainWindow, "exportAction")->trigger();
        QVERIFY(dialogs->errors.empty());
        const QImage png(file);
        QCOMPARE(png.size(), QSize(384, 304));
        QCOMPARE(png.pixelColor(9, 2), paletteColour(*mainWindow, 3));
        // For the last pixel the index is 383 / 8 + 303 = 350, and 350 % 16 = 14, so the PNG must
        // hold palette colour 14 there.
        QCOMPARE(png.pixelColor(383, 303), paletteColour(*mainWindow, (383 / 8 + 303) % 16));
    }

    void toolBarButtons()
    {
        start();
        struct Button {
            QToolButton* button;
            int x;
            const char* hint;
        };
        const Button buttons[] = {
            // Each hint names the keys of the command.
            {test::child<QToolButton>(mainWindow, "openButton"), 4, "Open file... (F3, Ctrl+O)"},
            {test::child<QToolButton>(mainWindow, "exportButton"), 40, "Export to... (F2)"},
            {test::child<QToolButton>(mainWindow, "previousButton"), 92, "Previous picture (Backspace, Left, PgUp)"},
            {test::child<QToolButton>(mainWindow, "nextButton"), 128, "Next picture (Space, Right, PgDown)"},
            {test::child<QToolButton>(mainWindow, "zoomInButton"), 180, "Zoom In (., +, =)"},
            {test::child<QToolButton>(mainWindow, "zoomOutButton"), 216, "Zoom Out (,, -)"},
        };
        for (const Button& b : buttons) {
            // Every button is 37 x 37 at y 2 in the 41-high tool bar; within a pair the x
            // positions are 36 apart, and between groups they are 52 apart.
            QCOMPARE(b.button->geometry(), QRect(b.x, 2, 37, 37));
            QCOMPARE(b.button->toolTip(), QString::fromLatin1(b.hint));
            QVERIFY(!b.button->icon().isNull());
        }
    }

    void menuItems()
    {
        start();
        struct Item {
            const char* name;
            const char* caption;
            QKeySequence shortcut;
            bool checked, enabled;
        };
        // Each caption is compared exactly, including & markers and trailing spaces; separators
        // are actions too, each with its own name and enabled state.
        const Item items[] = {
            {"openAction", "&Open...", Qt::Key_F3, false, true},
            {"exportAction", "&Export to...    ", Qt::Key_F2, false, true},
            {"fileSeparator", "", {}, false, false},
            {"exitAction", "E&xit", Qt::Key_Escape, false, true},
            {"colorAction", "C&olor", Qt::Key_C, true, true},
            {"brightnessAction", "&Brightness", Qt::Key_B, true, true},
            {"flashAction", "&Flash", Qt::Key_F, false, true},
            {"inverseAction", "&Inverse", Qt::Key_I, false, true},
            {"tunePaletteAction", "Tune &Palette...", {}, false, true},
            {"toolsSeparator", "", {}, false, false},
            {"shortcutsAction", "S&hortcuts...", {}, false, false},
            {"nextPictureAction", "&Next picture    ", Qt::Key_Space, false, true},
            {"previousPictureAction", "&Prv picture", Qt::Key_Backspace, false, true},
            {"firstPictureAction", "&First picture", Qt::Key_Home, false, true},
            {"lastPictureAction", "&Last picture", Qt::Key_End, false, true},
            {"autoSlideShowAction", "Auto", {}, false, true},
            {"setupIntervalAction", "Setup Interval...", {}, false, true},
            {"zoomInAction", "Zoom &in", Qt::Key_Period, false, true},
            {"zoomOutAction", "Zoom &out", Qt::Key_Comma, false, true},
            {"scale100Action", "&100%", Qt::Key_1, true, true},
            {"scale200Action", "&200%", Qt::Key_2, false, true},
            {"maximizedAction", "&Maximized", Qt::Key_3, false, true},
            {"borderlessAction", "&Without Caption", Qt::Key_4, false, true},
            {"statusOverlayAction", "&Show Status", Qt::Key_F4, false, true},
            {"barsSeparator", "", {}, false, false},
            {"showToolBarAction", "Show &tool bar", {}, true, true},
            {"showStatusLineAction", "Show &status bar", {}, true, true},
            {"centerWindowAction", "Center WIndow", {}, true, true},
            {"fileListSeparator", "", {}, false, true},
            {"showFileListAction", "Show File List", Qt::Key_F5, false, true},
            {"clearFileListAction", "Clear File List", Qt::Key_F6, false, true},
            {"contactSheetAction", "Contact sheet", Qt::Key_F7, false, true},
            {"fullScreenAction", "F&ull screen", Qt::Key_F11, false, true},
            {"helpAction", "Help", Qt::Key_F1, false, true},
            {"aboutAction", "&About   ", QKeySequence(Qt::ALT | Qt::Key_F1), false, true},
            {"keyboardShortcutsAction", "&Keyboard shortcuts", {}, false, true},
            {"quitAction", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), false, true},
            {"contextZoomInAction", "Zoom in...", {}, false, true},
            {"contextZoomOutAction", "Zoom out...", {}, false, true},
            {"contextScale100Action", "100%", {}, false, true},
            {"contextScale200Action", "200%", {}, false, true},
            {"contextMaximizeAction", "Full screen...", {}, false, true},
        };
        for (const Item& it : items) {
            // findChild is used rather than test::action so that a missing action fails with its
            // name through QVERIFY2.
            auto* a = mainWindow->findChild<QAction*>(QString::fromLatin1(it.name));
            QVERIFY2(a, it.name);
            QCOMPARE(a->text(), QString::fromLatin1(it.caption));
            QCOMPARE(a->shortcut(), it.shortcut);
            QVERIFY2(a->isChecked() == it.checked, it.name);
            QVERIFY2(a->isEnabled() == it.enabled, it.name);
        }

        // The menu bar in order, and the order inside the Tools and Window menus.
        QStringList titles;
        for (QAction* m : mainWindow->menuBar()->actions())
            titles << m->text();
        QCOMPARE(titles, (QStringList{"&File", "&Tools", "&Slide show", "&Window", "&Help"}));
        QCOMPARE(test::child<QMenu>(mainWindow, "fileMenu")->menuAction()->toolTip(),
                 QStringLiteral("Open, Export files..."));
        QStringList tools;
        for (QAction* a : test::child<QMenu>(mainWindow, "toolsMenu")->actions())
            tools << (a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(tools, (QStringList{"colorsMenu", "toolsSeparator", "shortcutsAction"}));
        QStringList window;
        for (QAction* a : test::child<QMenu>(mainWindow, "windowMenu")->actions())
            window << a->objectName();
        QCOMPARE(window, (QStringList{"zoomInAction", "zoomOutAction", "scale100Action", "scale200Action",
                                      "maximizedAction", "borderlessAction", "statusOverlayAction", "barsSeparator",
                                      "showToolBarAction", "showStatusLineAction", "centerWindowAction",
                                      "fileListSeparator", "showFileListAction", "clearFileListAction",
                                      "contactSheetAction", "fullScreenAction"}));
    }

    void windowScaleItemsAreOneRadioGroup()
    {
        start();
        QVERIFY(test::child<QActionGroup>(mainWindow, "windowScaleGroup")->isExclusive());
        QCOMPARE(
            test::child<QActionGroup>(mainWindow, "windowScaleGroup")->actions(),
            (QList<QAction*>{test::action(mainWindow, "scale100Action"), test::action(mainWindow, "scale200Action"),
                             test::action(mainWindow, "maximizedAction")}));
        // Checking one item by hand unchecks the others, because the group is exclusive.
        test::action(mainWindow, "scale200Action")->setChecked(true);
        QVERIFY(!test::action(mainWindow, "scale100Action")->isChecked());
        QVERIFY(!test::action(mainWindow, "maximizedAction")->isChecked());
    }

    void timersRunFromCreation()
    {
        start();
        struct T {
            Timer* timer;
            std::uint32_t interval;
        };
        // All three timers tick from start-up, even though no picture is loaded.
        for (const T& t : {T{test::child<Timer>(mainWindow, "flashTimer"), 500},
                           T{test::child<Timer>(mainWindow, "deferredLoadTimer"), 50},
                           T{test::child<Timer>(mainWindow, "slideShowTimer"), 5000}}) {
            QCOMPARE(t.timer->interval(), t.interval);
            QVERIFY(t.timer->isTicking());
        }
    }

    void otherWindowsExistHiddenWithTheirCaptions()
    {
        start();
        struct W {
            QWidget* w;
            const char* caption;
            QSize size;
        };
        const OtherWindows& f = program->windows;
        // The six secondary windows are created at start-up, hidden, with fixed sizes; the File
        // List caption counts the files it holds, which is 0 at this point.
        const W windows[] = {
            {f.fileListWindow, "File List.  Files: 0", {303, 493}},
            {f.aboutDialog, "About", {306, 165}},
            {f.paletteDialog, "Tune Palette...", {465, 331}},
            {f.helpWindow, "Help", {403, 275}},
            {f.intervalDialog, "SlideShow Interval Setup", {357, 91}},
            {f.jpegQualityDialog, "JPEG Compression Quality", {288, 78}},
        };
        for (const W& w : windows) {
            QVERIFY(w.w);
            QCOMPARE(w.w->windowTitle(), QString::fromLatin1(w.caption));
            QCOMPARE(w.w->size(), w.size);
            QVERIFY(!w.w->isVisible());
        }
    }

    void colourKeysRerenderThePicture()
    {
        start();
        // Attribute 0x78 is paper 7, ink 0 and bright, so the bright colours shown are palette 0 +
        // 8 and 7 + 8.
        paintFirstCell(*mainWindow, 0x38 | 0x40);  // bright: black ink on white paper
        QCOMPARE(pictureAt(*mainWindow, 0, 0), paletteColour(*mainWindow, 8));
        QCOMPARE(pictureAt(*mainWindow, 7, 0), paletteColour(*mainWindow, 15));

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_B);  // brightness off
        QVERIFY(!test::action(mainWindow, "brightnessAction")->isChecked());
        // With Brightness off, the bright bit is ignored and the paper shows palette 7.
        QCOMPARE(pictureAt(*mainWindow, 7, 0), paletteColour(*mainWindow, 7));

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_I);  // inverse on
        QVERIFY(test::action(mainWindow, "inverseAction")->isChecked());
        // Inverse maps palette index k to 15 - k: ink 0 shows 15, and paper 7 shows 8.
        QCOMPARE(pictureAt(*mainWindow, 0, 0), paletteColour(*mainWindow, 15));
        QCOMPARE(pictureAt(*mainWindow, 7, 0), paletteColour(*mainWindow, 8));

        paintFirstCell(*mainWindow, 0x0A);                     // red ink, blue paper
        // With Colour off the cell is drawn as white ink on black; inverted, ink 7 becomes 8 and
        // paper 0 becomes 15.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_C);  // colour off: white on black, inverted
        QVERIFY(!test::action(mainWindow, "colorAction")->isChecked());
        QCOMPARE(pictureAt(*mainWindow, 0, 0), paletteColour(*mainWindow, 8));
        QCOMPARE(pictureAt(*mainWindow, 7, 0), paletteColour(*mainWindow, 15));

        test::action(mainWindow, "colorAction")->trigger();  // the menu item acts like its key
        QVERIFY(test::action(mainWindow, "colorAction")->isChecked());
        // With Colour back on, red ink (2) under Inverse shows 15 - 2 = 13.
        QCOMPARE(pictureAt(*mainWindow, 0, 0), paletteColour(*mainWindow, 13));  // 15 - red
    }

    void flashKeyOnlyFlipsTheOption()
    {
        start();
        // Attribute 0xB8 is the flash bit plus paper 7 and ink 0.
        paintFirstCell(*mainWindow, 0xB8);
        const QImage before = test::child<PictureView>(mainWindow, "pictureView")->picture().copy();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F);
        QVERIFY(test::action(mainWindow, "flashAction")->isChecked());
        QCOMPARE(mainWindow->viewer().flashPhase(), std::uint8_t(0));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture(), before);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F);
        QVERIFY(!test::action(mainWindow, "flashAction")->isChecked());
    }

    void flashTimerActsOnlyWithFlashAndColour()
    {
        start();
        paintFirstCell(*mainWindow, 0xB8);  // flashing black on white
        struct Case {
            bool flash, color;
            bool flips;
        };
        for (const Case& k : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
            test::setChecked(mainWindow, "flashAction", k.flash);
            test::setChecked(mainWindow, "colorAction", k.color);
            const std::uint8_t phase = mainWindow->viewer().flashPhase();
            const QColor ink = pictureAt(*mainWindow, 0, 0);
            // Emitting the timer's signal runs a single tick at once instead of waiting the 500 ms
            // interval.
            emit test::child<Timer>(mainWindow, "flashTimer")->timeout();
            QCOMPARE(mainWindow->viewer().flashPhase() != phase, k.flips);
            QCOMPARE(pictureAt(*mainWindow, 0, 0) != ink, k.flips);
        }
        // Switching Flash off leaves the phase where it was.
        QCOMPARE(mainWindow->viewer().flashPhase(), std::uint8_t(1));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F);
        emit test::child<Timer>(mainWindow, "flashTimer")->timeout();
        QCOMPARE(mainWindow->viewer().flashPhase(), std::uint8_t(1));
        // Phase 1 keeps ink and paper exchanged, so ink pixel 0 still shows paper colour 7.
        QCOMPARE(pictureAt(*mainWindow, 0, 0), paletteColour(*mainWindow, 7));  // still exchanged
    }

    void flashingCellsBlinkOnTheRealTimer()
    {
        start();
        paintFirstCell(*mainWindow, 0xB8);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F);
        const QColor black = paletteColour(*mainWindow, 0), white = paletteColour(*mainWindow, 7);
        // The 1500 ms timeouts allow for the 500 ms timer; seeing white and then black needs at
        // least two real ticks.
        QTRY_COMPARE_WITH_TIMEOUT(pictureAt(*mainWindow, 0, 0), white, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(pictureAt(*mainWindow, 0, 0), black, 1500);
    }

    void shortcutsWorkWithTheMenuBarHidden()
    {
        start();
        mainWindow->menuBar()->hide();
        // The key still reaches the action while the menu bar is hidden.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_I);
        QVERIFY(test::action(mainWindow, "inverseAction")->isChecked());
        QCOMPARE(pictureAt(*mainWindow, 0, 0), paletteColour(*mainWindow, 15));

        // A disabled item's key does nothing.
        test::action(mainWindow, "colorAction")->setEnabled(false);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_C);
        QVERIFY(test::action(mainWindow, "colorAction")->isChecked());
    }

    void helpAboutAndPaletteOpenModally()
    {
        start();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F1);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F1, Qt::AltModifier);
        QCOMPARE(dialogs->modalDialogs,
                 (std::vector<QDialog*>{program->windows.helpWindow, program->windows.aboutDialog}));

        // The picture is redrawn after the palette dialog closes.
        dialogs->whileModal = [this](QDialog* d) {
            [&] { QCOMPARE(d, static_cast<QDialog*>(program->windows.paletteDialog)); }();
            // With red in the low byte, 0x0000FF is pure red, so the black start-up picture should
            // turn red once the dialog returns.
            mainWindow->setPaletteColor(0, 0x0000FF);  // black becomes red
            return int(QDialog::Accepted);
        };
        test::action(mainWindow, "tunePaletteAction")->trigger();
        QCOMPARE(dialogs->modalDialogs.size(), std::size_t(3));
        QCOMPARE(pictureAt(*mainWindow, 100, 100), QColor(255, 0, 0));
        QVERIFY(dialogs->errors.empty());
    }

    void escapeClosesTheProgram()
    {
        start();
        QSignalSpy closed(mainWindow, &MainWindow::closed);
        // Escape is the Exit item's key: it hides the window and emits closed exactly once.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!mainWindow->isVisible());
    }

    void commandLineFileStartsBorderless()
    {
        struct Case {
            std::string argument;
            bool pending;
        };
        for (const Case& k : {Case{"/pics/game.scr", true}, Case{"", false}}) {
            // Checked before the event loop runs: the deferred-load timer
            // takes the pending load 50 ms later.
            create(k.argument);
            QCOMPARE(mainWindow->viewer().commandLineLoadPending(), k.pending);
            QCOMPARE(test::action(mainWindow, "borderlessAction")->isChecked(), k.pending);
            QCOMPARE(mainWindow->viewer().currentEntry(), k.argument);
            // The Program is destroyed before the next case so that it starts from a fresh window
            // and a freshly removed settings file.
            program.reset();
        }
    }
};

// Builds the application and runs each private slot in turn, calling init before and cleanup after
// each test.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"

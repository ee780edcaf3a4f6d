// What users of other image viewers expect of the main window, beside its own
// keys: arrows, Page Up / Down, Home / End, + / -, Ctrl+wheel, Ctrl+O, Ctrl+Q,
// full screen (F11, double-click, Esc), the list of shortcuts, tool tips that
// name keys, a right-click menu of the common commands, the empty window's
// hint, long names elided in the middle, and a command-line start that leaves
// the next plain start as it was.
#include "support/Children.h"
#include "support/ProgramFixture.h"
#include "ui/help/ShortcutsDialog.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/platform/PictureView.h"
#include "ui/platform/ShadowLabel.h"

#include "core/settings/SettingsFile.h"

#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace pxw;

// Each slot runs against a settings state cleared by reset() in init(), and each test calls
// start() itself so it can pass a file on the command line where it needs one; cleanup() stops the
// program after every slot.
class DesktopHabitsTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    // The children are looked up by object name on each call, not cached, so the helpers always
    // read the window the fixture holds at that moment, even after a test swaps it with stop() and
    // start().
    PictureView* view() const { return test::child<PictureView>(mainWindow, "pictureView"); }
    QWidget* panel() const { return test::child<QWidget>(mainWindow, "picturePanel"); }
    // The client area is the picture plus the bars. At scale 1 the tests expect 256x258, which is
    // 192 + 66, and at scale 2 they expect 512x450, which is 384 + 66, so the bars keep the same
    // 66 pixels.
    QSize client() const { return {mainWindow->clientWidth(), mainWindow->clientHeight()}; }
    // The key is taken as an int so that Qt::Key values from the struct fields and int loops can
    // be passed directly, then cast back for QTest.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(mainWindow, static_cast<Qt::Key>(k), modifiers);
    }
    // Builds a vertical wheel event at the window's centre with no pixel delta and no scroll
    // phase. A delta of 120 is one notch. sendEvent delivers it synchronously, so the zoom or step
    // is done before the next comparison.
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(mainWindow->rect().center());
        QWheelEvent e(at, mainWindow->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(mainWindow, &e);
    }
    // Four screens, A to D, A shown.
    void openFour()
    {
        // All four files get the same screen argument. Opening A lists the folder's four screens,
        // and the count check makes sure the later index checks rest on a known list.
        for (const char* name : {"A.scr", "B.scr", "C.scr", "D.scr"})
            test::writeScreen(path(name), 2);
        openAsUser(path("A.scr"));
        QCOMPARE(fileList().count(), 4);
    }
    // The window system applies full screen asynchronously, so both checks poll. The panel either
    // fills the screen's geometry or returns to the 256x192 picture at scale 1.
    void waitForFullScreen(bool on)
    {
        QTRY_COMPARE(mainWindow->isFullScreen(), on);
        QTRY_COMPARE(panel()->size(), on ? mainWindow->screen()->geometry().size() : QSize(256, 192));
    }

private slots:
    // Unlike init() in the archive tests, start() is left out here so tests can start with a path.
    void init() { reset(); }
    void cleanup() { stop(); }

    void commonKeysStepZoomAndOpenBesideTheOwnOnes()
    {
        start();
        openFour();
        struct Step {
            int key;
            int index;
        };
        // Traced from index 0: Right gives 1, PageDown 2, Left 1 and PageUp 0. The next PageUp
        // wraps to 3. Home gives 0 and End 3, then Space wraps to 0 and Backspace wraps back to 3.
        for (const Step& s : {Step{Qt::Key_Right, 1}, Step{Qt::Key_PageDown, 2}, Step{Qt::Key_Left, 1},
                              Step{Qt::Key_PageUp, 0}, Step{Qt::Key_PageUp, 3}, Step{Qt::Key_Home, 0},
                              Step{Qt::Key_End, 3}, Step{Qt::Key_Space, 0}, Step{Qt::Key_Backspace, 3}}) {
            key(s.key);
            QCOMPARE(mainWindow->viewer().currentIndex(), s.index);
            QCOMPARE(mainWindow->viewer().currentEntry(), fileList().get(s.index));
        }
        // Index 3 is D.scr, the last of the four listed.
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [D.scr]"));

        struct Zoom {
            int key;
            double factor;
        };
        // The zoom starts at 1 and each key moves it by one step: = gives 2, + gives 3, - gives 2,
        // period gives 3 and comma gives 2.
        for (const Zoom& z : {Zoom{Qt::Key_Equal, 2}, Zoom{Qt::Key_Plus, 3}, Zoom{Qt::Key_Minus, 2},
                              Zoom{Qt::Key_Period, 3}, Zoom{Qt::Key_Comma, 2}}) {
            key(z.key);
            QCOMPARE(mainWindow->viewer().zoomFactor(), z.factor);
        }
        // At zoom 2 the view is 2 x 256 by 2 x 192.
        QCOMPARE(view()->size(), QSize(512, 384));

        // Ctrl+wheel zooms (away from the user: in); the plain wheel still steps.
        wheel(120, Qt::ControlModifier);
        // One notch away from the user zooms in from 2 to 3, and then two notches towards the user
        // zoom out to 1. With Ctrl held the wheel never steps, so the index stays at 3, and a
        // plain notch towards the user steps forward from 3, wrapping to 0.
        QCOMPARE(mainWindow->viewer().zoomFactor(), 3.0);
        wheel(-240, Qt::ControlModifier);
        QCOMPARE(mainWindow->viewer().zoomFactor(), 1.0);
        QCOMPARE(mainWindow->viewer().currentIndex(), 3);
        wheel(-120, Qt::NoModifier);
        QCOMPARE(mainWindow->viewer().currentIndex(), 0);

        key(Qt::Key_O, Qt::ControlModifier);
        // Two requests are expected: the one made when A.scr was opened in openFour, and this one.
        QCOMPARE(dialogs->openRequests.size(), std::size_t(2));
        QVERIFY(dialogs->errors.empty());
    }

    void homeAndEndDoNothingOnAnEmptyList()
    {
        start();
        key(Qt::Key_Home);
        key(Qt::Key_End);
        // With no entries, Home and End leave the viewer on an empty entry and raise no error box.
        QVERIFY(mainWindow->viewer().currentEntry().empty());
        QVERIFY(dialogs->errors.empty());
    }

    void ctrlQQuitsEvenInFullScreen()
    {
        start();
        key(Qt::Key_F11);
        // exitAsUser runs the given action on the window and returns the program's exit code,
        // which must be 0 for Ctrl+Q even in full screen.
        QCOMPARE(exitAsUser([](MainWindow& w) { QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier); }), 0);
        // Full screen is never what the next start opens in.
        start();
        QVERIFY(!mainWindow->isFullScreen());
        QVERIFY(!mainWindow->menuBar()->isHidden());
        // After the restart the window has the scale-1 size with its bars, so full screen was not
        // kept from the previous run.
        QCOMPARE(client(), QSize(256, 258));
    }

    void fullScreenShowsTheWholeScaleCentredAndEscLeavesIt()
    {
        start();
        test::writeScreen(path("A.scr"), 2);
        openAsUser(path("A.scr"));
        key(Qt::Key_F4);
        key(Qt::Key_F11);
        QVERIFY(test::action(mainWindow, "fullScreenAction")->isChecked());
        waitForFullScreen(true);
        QVERIFY(mainWindow->menuBar()->isHidden());
        QVERIFY(test::child<QFrame>(mainWindow, "toolBar")->isHidden());
        QVERIFY(test::child<QFrame>(mainWindow, "statusLine")->isHidden());
        // The largest whole scale that fits, centred on black.
        const QSize screen = panel()->size();
        // Worked example on a 1920x1080 screen: 1920/256 = 7 and 1080/192 = 5, so the scale is 5.
        // The view is then 1280x960, placed at ((1920-1280)/2, (1080-960)/2) = (320, 60).
        const int scale = std::min(screen.width() / 256, screen.height() / 192);
        QVERIFY(scale >= 1);
        QCOMPARE(view()->deviceScale(), scale);
        QCOMPARE(view()->geometry(), QRect((screen.width() - 256 * scale) / 2, (screen.height() - 192 * scale) / 2,
                                           256 * scale, 192 * scale));
        // The viewer's zoom factor follows the full-screen scale, so the zoom commands start from
        // it.
        QCOMPARE(mainWindow->viewer().zoomFactor(), double(scale));
        // The overlay works there as in the borderless mode.
        QVERIFY(test::child<ShadowLabel>(mainWindow, "statusOverlay")->isVisible());
        // Dx and Dy report the shown size in device pixels, not the 256x192 source.
        QCOMPARE(test::child<ShadowLabel>(mainWindow, "statusOverlay")->text(),
                 QStringLiteral("File: [A.scr]  Dx: %1  Dy: %2").arg(256 * scale).arg(192 * scale));

        // Esc leaves full screen; the window is as it was, and Esc again quits.
        key(Qt::Key_Escape);
        waitForFullScreen(false);
        QVERIFY(!test::action(mainWindow, "fullScreenAction")->isChecked());
        QVERIFY(!mainWindow->menuBar()->isHidden());
        QVERIFY(!test::child<QFrame>(mainWindow, "toolBar")->isHidden());
        // The window goes back to the scale-1 size with its bars, and the view returns to the
        // origin.
        QCOMPARE(client(), QSize(256, 258));
        QCOMPARE(view()->geometry(), QRect(0, 0, 256, 192));
        QVERIFY(!test::child<ShadowLabel>(mainWindow, "statusOverlay")->isVisible());
        // With full screen already left, a second Esc ends the program with exit code 0.
        QCOMPARE(exitAsUser([](MainWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }), 0);
    }

    void doubleClickTogglesFullScreen()
    {
        start();
        QTest::mouseDClick(view(), Qt::LeftButton, {}, QPoint(100, 100));
        waitForFullScreen(true);
        // The double-click lands on the panel's corner rather than the view, so it also counts in
        // the black margin around the picture.
        QTest::mouseDClick(panel(), Qt::LeftButton, {}, QPoint(2, 2));
        waitForFullScreen(false);
        QVERIFY(!test::action(mainWindow, "fullScreenAction")->isChecked());

        // A window scale chosen in full screen leaves it for that scale.
        key(Qt::Key_F11);
        waitForFullScreen(true);
        // Choosing a window scale with 2 leaves full screen and sets the 200% scale, giving a 512
        // + 66 = 450 high client.
        key(Qt::Key_2);
        QTRY_VERIFY(!mainWindow->isFullScreen());
        QVERIFY(!test::action(mainWindow, "fullScreenAction")->isChecked());
        QVERIFY(test::action(mainWindow, "scale200Action")->isChecked());
        QTRY_COMPARE(client(), QSize(512, 450));
        QCOMPARE(view()->size(), QSize(512, 384));
        QVERIFY(!mainWindow->menuBar()->isHidden());
    }

    void shortcutListNamesEveryActionWithAKey()
    {
        start();
        QStringList shown;
        // The hook runs while the dialog is modal. It reads each row as "action=keys" and rejects
        // the dialog, so the trigger below returns.
        dialogs->whileModal = [&](QDialog* d) {
            auto* list = qobject_cast<ShortcutsDialog*>(d)->list;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
            return int(QDialog::Rejected);
        };
        test::action(mainWindow, "keyboardShortcutsAction")->trigger();
        QVERIFY(!shown.isEmpty());
        // Each action with at least one shortcut must have a row, with its keys in native text
        // joined by ", ". Because the row count must equal the number of such actions, the dialog
        // holds no extra rows.
        int withKeys = 0;
        for (const QAction* a : mainWindow->actions()) {
            if (a->shortcuts().isEmpty())
                continue;
            ++withKeys;
            QStringList keys;
            for (const QKeySequence& k : a->shortcuts())
                keys << k.toString(QKeySequence::NativeText);
            const QString row = actionName(a->text()) + QLatin1Char('=') + keys.join(QStringLiteral(", "));
            QVERIFY2(shown.contains(row), qPrintable(row));
        }
        QCOMPARE(shown.size(), withKeys);
        // These rows fix the order in which the keys of an action are listed.
        for (const char* row : {"Next picture=Space, Right, PgDown", "Exit=Esc", "Quit=Ctrl+Q", "Copy picture=Ctrl+C",
                                "Contact sheet=F7", "Full screen=F11", "Open=F3, Ctrl+O", "Zoom in=., +, ="})
            QVERIFY2(shown.contains(QString::fromLatin1(row)), row);
    }

    void toolTipsNameTheKeysAndThePictureMenuOffersTheCommonCommands()
    {
        start();
        QCOMPARE(test::child<QToolButton>(mainWindow, "openButton")->toolTip(),
                 QStringLiteral("Open file... (F3, Ctrl+O)"));
        QCOMPARE(test::child<QToolButton>(mainWindow, "nextButton")->toolTip(),
                 QStringLiteral("Next picture (Space, Right, PgDown)"));
        QStringList items;
        for (const QAction* a : test::child<QMenu>(mainWindow, "contextMenu")->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(items, (QStringList{"contextZoomInAction", "contextZoomOutAction", "contextScale100Action",
                                     "contextScale200Action", "contextMaximizeAction", "-", "openAction",
                                     "exportAction", "copyAction", "-", "previousPictureAction",
                                     "nextPictureAction", "fullScreenAction", "-", "quitAction"}));
    }

    void emptyWindowSaysHowToBegin()
    {
        start();
        QCOMPARE(view()->hint(), QStringLiteral("Open a screen with F3, or drop one here"));
        // Counting non-black pixels in a grab of the view shows that the hint text is painted, not
        // just set. More than 50 such pixels are required.
        const QImage shot = view()->grab().toImage();
        int lit = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += shot.pixelColor(x, y) != QColor(Qt::black);
        QVERIFY(lit > 50);  // the text is drawn
        test::writeScreen(path("A.scr"), 0);
        openAsUser(path("A.scr"));
        QVERIFY(view()->hint().isEmpty());
    }

    void longNamesLoseTheirMiddleNotTheirEnds()
    {
        start();
        // The name is 10 + 120 + 12 = 142 characters, too long for the caption. The ellipsis
        // character (U+2026) must take its middle out.
        const std::string name = "BEGINNING_" + std::string(120, 'x') + "_THE_END.scr";
        test::writeScreen(path(name.c_str()), 2);
        openAsUser(path(name.c_str()));
        const QString title = mainWindow->windowTitle();
        // (The name is shown as the folder's list spells it.)
        QVERIFY2(title.startsWith(QStringLiteral("Pixwell - [Beginning"), Qt::CaseInsensitive) &&
                     title.endsWith(QStringLiteral("the_end.scr]"), Qt::CaseInsensitive) &&
                     title.contains(QChar(0x2026)),
                 qPrintable(title));
        key(Qt::Key_4);
        key(Qt::Key_F4);
        const auto* overlay = test::child<ShadowLabel>(mainWindow, "statusOverlay");
        QVERIFY(overlay->isVisible());
        QVERIFY2(overlay->text().startsWith(QStringLiteral("File: [Beginning"), Qt::CaseInsensitive) &&
                     overlay->text().endsWith(QStringLiteral("the_end.scr]  Dx: 256  Dy: 192"), Qt::CaseInsensitive) &&
                     overlay->text().contains(QChar(0x2026)),
                 qPrintable(overlay->text()));
        QVERIFY(overlay->x() >= 0);
        // The overlay starts inside the panel, and its text fits within the panel's width in the
        // window's font.
        QVERIFY(QFontMetrics(mainWindow->font()).horizontalAdvance(overlay->text()) <= panel()->width());
    }

    void aCommandLineStartLeavesTheNextPlainStartAsItWas()
    {
        test::writeScreen(path("A.scr"), 2);
        start(path("A.scr"));
        // A start with a file turns on the borderless mode for that run only. The settings file it
        // saves still has borderless off and both bars on.
        QVERIFY(test::action(mainWindow, "borderlessAction")->isChecked());
        QTRY_COMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [A.scr]"));
        stop();
        const SettingsState saved = readSettingsState(path("pxw.ini"));
        QVERIFY(!saved.borderless);
        QVERIFY(saved.showToolBar && saved.showStatusLine);
        start();
        QVERIFY(!test::action(mainWindow, "borderlessAction")->isChecked());
        QVERIFY(!mainWindow->menuBar()->isHidden());
        QCOMPARE(client(), QSize(256, 258));

        // Leaving that borderless mode with 4 brings the bars back.
        stop();
        start(path("A.scr"));
        QTRY_COMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [A.scr]"));
        // Key 4 leaves the borderless mode that the command-line start entered, and restores the
        // menu, tool bar and status line at the scale-1 size.
        key(Qt::Key_4);
        QVERIFY(!mainWindow->menuBar()->isHidden());
        QVERIFY(!test::child<QFrame>(mainWindow, "toolBar")->isHidden());
        QVERIFY(!test::child<QFrame>(mainWindow, "statusLine")->isHidden());
        QVERIFY(test::action(mainWindow, "showToolBarAction")->isChecked());
        QCOMPARE(client(), QSize(256, 258));
        QCOMPARE(view()->size(), QSize(256, 192));
    }

    void barsKeepThePictureAtItsScale()
    {
        start();
        test::writeScreen(path("A.scr"), 2);
        openAsUser(path("A.scr"));
        for (int k : {Qt::Key_1, Qt::Key_2}) {
            key(k);
            const QSize picture = k == Qt::Key_1 ? QSize(256, 192) : QSize(512, 384);
            // Each bar is toggled off and then back on. After every toggle, the panel and the view
            // keep the picture size and the device scale stays at width / 256, for example 512 /
            // 256 = 2.
            for (const char* bar : {"showToolBarAction", "showStatusLineAction", "showToolBarAction",
                                    "showStatusLineAction"}) {
                test::action(mainWindow, bar)->trigger();
                QCOMPARE(panel()->size(), picture);
                QCOMPARE(view()->size(), picture);
                QCOMPARE(view()->deviceScale(), picture.width() / 256);
            }
        }
    }

    void aGrowingCentredWindowStaysOnItsScreen()
    {
        start();
        test::writeScreen(path("A.scr"), 2);
        openAsUser(path("A.scr"));
        const QRect free = mainWindow->screen()->availableGeometry();
        // The window is placed 300 pixels from the bottom-right of the free area. Growing to the
        // 512x450 client at scale 2 would push it past that corner unless it is moved back inside,
        // which the checks confirm.
        mainWindow->move(free.right() - 300, free.bottom() - 300);
        key(Qt::Key_2);
        QTRY_VERIFY(mainWindow->frameGeometry().right() <= free.right());
        QVERIFY(mainWindow->frameGeometry().bottom() <= free.bottom());
        QVERIFY(mainWindow->frameGeometry().left() >= free.left());
        QVERIFY(mainWindow->frameGeometry().top() >= free.top());
    }
};

// QTEST_MAIN creates the application and runs each private slot between init() and cleanup(). The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DesktopHabitsTest)
#include "test_desktop_habits.moc"

// The main window after start-up: its layout, menus, timers, display
// switches and the windows it opens, driven through real actions and keys.
#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/platform/Application.h"
#include "ui/filelist/FileListWindow.h"
#include "support/FakeDialogs.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/Program.h"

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

// A screen whose first cell has ink pixels at x 0..3 and paper at x 4..7.
void paintFirstCell(TForm1& f, std::uint8_t attr)
{
    for (int y = 0; y < 8; ++y)
        f.screenData[pixelOffset(y, 0)] = 0xF0;
    f.screenData[attributeOffset(0, 0)] = attr;
}

QColor pictureAt(const TForm1& f, int x, int y) { return f.Image->picture().pixelColor(x, y); }

QColor paletteColour(const TForm1& f, int k)
{
    const std::uint32_t v = paletteColorValue(f.palette, k);
    return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    test::FakeDialogs* dialogs = nullptr;
    std::unique_ptr<Program> program;
    TForm1* form = nullptr;

    QTemporaryDir settingsDir;

    void start(const std::string& argument = {})
    {
        // Every start begins from a first run.
        const QString settings = settingsDir.filePath(QStringLiteral("pxw.ini"));
        QFile::remove(settings);
        program = std::make_unique<Program>(argument, settings.toStdString());
        form = program->Form1;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

private slots:
    void init() { dialogs = new test::FakeDialogs; }

    void cleanup()
    {
        program.reset();
        form = nullptr;
        delete dialogs;
    }

    void startUpLayout()
    {
        start();
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(applicationTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(form->toolTip(), QStringLiteral("Pixwell"));
        QCOMPARE(form->clientWidth(), 256);
        QCOMPARE(form->clientHeight(), 258);
        QCOMPARE(form->ToolBar->geometry(), QRect(0, 0, 256, 41));
        QCOMPARE(form->Panel1->geometry(), QRect(0, 41, 256, 192));
        QCOMPARE(form->Image->geometry(), QRect(0, 0, 256, 192));
        QCOMPARE(form->StatusLine->geometry(), QRect(0, 233, 256, 25));
        QVERIFY(!form->StatusWOC->isVisible());
        QCOMPARE(form->Dx->text(), QStringLiteral("Dx: 256"));
        QCOMPARE(form->ZoomY->text(), QStringLiteral("Zy: 100%"));
        QCOMPARE(form->ZoomFactor, 1.0);
        QVERIFY(!form->PendingCommandLineLoad);
        QVERIFY(!form->ScreenLoaded);

        const QImage& pic = form->Image->picture();
        QCOMPARE(pic.size(), QSize(256, 192));
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                QCOMPARE(pic.pixelColor(x, y), QColor(Qt::black));
        QCOMPARE(paletteColorValue(form->palette, 1), 13107200u);

        // The picture on screen: black pixels inside the window.
        const QImage shot = form->grab().toImage();
        const QPoint centre = form->Image->mapTo(form, QPoint(128, 96));
        QCOMPARE(shot.pixelColor(centre), QColor(Qt::black));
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
            {form->Open, 4, "Open file..."},           {form->ExportTo, 40, "Export to..."},
            {form->PrvPictrue, 92, "Previous picture"}, {form->NextPicture, 128, "Next picture"},
            {form->ZoomInB, 180, "Zoom In"},            {form->ZoomOutB, 216, "Zoom Out"},
        };
        for (const Button& b : buttons) {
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
        const Item items[] = {
            {"Open1", "&Open...", Qt::Key_F3, false, true},
            {"Exportto1", "&Export to...    ", Qt::Key_F2, false, true},
            {"N3", "", {}, false, false},
            {"Exit1", "E&xit", Qt::Key_Escape, false, true},
            {"Color", "C&olor", Qt::Key_C, true, true},
            {"Brightness", "&Brightness", Qt::Key_B, true, true},
            {"Flash", "&Flash", Qt::Key_F, false, true},
            {"Inverse", "&Inverse", Qt::Key_I, false, true},
            {"TunePalette1", "Tune &Palette...", {}, false, true},
            {"N1", "", {}, false, false},
            {"Registerfiletypes1", "&Register file types...", {}, false, true},
            {"Shortcuts1", "S&hortcuts...", {}, false, false},
            {"NextPicture1", "&Next picture    ", Qt::Key_Space, false, true},
            {"PrvPicture1", "&Prv picture", Qt::Key_Backspace, false, true},
            {"Auto", "Auto", {}, false, true},
            {"SetupInterval", "Setup Interval...", {}, false, true},
            {"Zoomin1", "Zoom &in", Qt::Key_Period, false, true},
            {"ZoomOut1", "Zoom &out", Qt::Key_Comma, false, true},
            {"N1001", "&100%", Qt::Key_1, true, true},
            {"N2001", "&200%", Qt::Key_2, false, true},
            {"Maximized", "&Maximized", Qt::Key_3, false, true},
            {"WithOutCaption", "&Without Caption", Qt::Key_4, false, true},
            {"ShowStatus", "&Show Status", Qt::Key_F4, false, true},
            {"N2", "", {}, false, false},
            {"ShowToolBar1", "Show &tool bar", {}, true, true},
            {"ShowStatusBar1", "Show &status bar", {}, true, true},
            {"Center", "Center WIndow", {}, true, true},
            {"N5", "", {}, false, true},
            {"ShowFileList", "Show File List", Qt::Key_F5, false, true},
            {"ClearFileList", "Clear File List", Qt::Key_F6, false, true},
            {"ReadMeFile1", "Help", Qt::Key_F1, false, true},
            {"About1", "&About   ", QKeySequence(Qt::ALT | Qt::Key_F1), false, true},
            {"ZoomIn2", "Zoom in...", {}, false, true},
            {"Zoomout2", "Zoom out...", {}, false, true},
            {"N1002", "100%", {}, false, true},
            {"N2002", "200%", {}, false, true},
            {"Fullscreen2", "Full screen...", {}, false, true},
        };
        for (const Item& it : items) {
            auto* a = form->findChild<QAction*>(QString::fromLatin1(it.name));
            QVERIFY2(a, it.name);
            QCOMPARE(a->text(), QString::fromLatin1(it.caption));
            QCOMPARE(a->shortcut(), it.shortcut);
            QVERIFY2(a->isChecked() == it.checked, it.name);
            QVERIFY2(a->isEnabled() == it.enabled, it.name);
        }

        // The menu bar in order, and the order inside the Window menu.
        QStringList titles;
        for (QAction* m : form->menuBar()->actions())
            titles << m->text();
        QCOMPARE(titles, (QStringList{"&File", "&Tools", "&Slide show", "&Window", "&Help"}));
        QCOMPARE(form->File1->menuAction()->toolTip(), QStringLiteral("Open, Export files..."));
        QStringList window;
        for (QAction* a : form->Window1->actions())
            window << a->objectName();
        QCOMPARE(window, (QStringList{"Zoomin1", "ZoomOut1", "N1001", "N2001", "Maximized", "WithOutCaption",
                                      "ShowStatus", "N2", "ShowToolBar1", "ShowStatusBar1", "Center", "N5",
                                      "ShowFileList", "ClearFileList"}));
    }

    void windowScaleItemsAreOneRadioGroup()
    {
        start();
        QVERIFY(form->WindowScale->isExclusive());
        QCOMPARE(form->WindowScale->actions(), (QList<QAction*>{form->N1001, form->N2001, form->Maximized}));
        form->N2001->setChecked(true);
        QVERIFY(!form->N1001->isChecked());
        QVERIFY(!form->Maximized->isChecked());
    }

    void timersRunFromCreation()
    {
        start();
        struct T {
            TTimer* timer;
            std::uint32_t interval;
        };
        for (const T& t : {T{form->Timer1, 500}, T{form->Timer2, 50}, T{form->SlideShow, 5000}}) {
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
        const OtherForms& f = program->forms;
        const W windows[] = {
            {f.Form2, "File List.  Files: 0", {303, 493}},
            {f.AboutBox, "About", {306, 165}},
            {f.Form3, "Tune Palette...", {465, 331}},
            {f.Form4, "Help", {403, 275}},
            {f.Form5, "SlideShow Interval Setup", {357, 91}},
            {f.Form6, "JPEG Compression Quality", {288, 78}},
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
        paintFirstCell(*form, 0x38 | 0x40);  // bright: black ink on white paper
        form->RenderScreen();
        QCOMPARE(pictureAt(*form, 0, 0), paletteColour(*form, 8));
        QCOMPARE(pictureAt(*form, 7, 0), paletteColour(*form, 15));

        QTest::keyClick(form, Qt::Key_B);  // brightness off
        QVERIFY(!form->Brightness->isChecked());
        QCOMPARE(pictureAt(*form, 7, 0), paletteColour(*form, 7));

        QTest::keyClick(form, Qt::Key_I);  // inverse on
        QVERIFY(form->Inverse->isChecked());
        QCOMPARE(pictureAt(*form, 0, 0), paletteColour(*form, 15));
        QCOMPARE(pictureAt(*form, 7, 0), paletteColour(*form, 8));

        form->screenData[attributeOffset(0, 0)] = 0x0A;  // red ink, blue paper
        QTest::keyClick(form, Qt::Key_C);  // colour off: white on black, inverted
        QVERIFY(!form->Color->isChecked());
        QCOMPARE(pictureAt(*form, 0, 0), paletteColour(*form, 8));
        QCOMPARE(pictureAt(*form, 7, 0), paletteColour(*form, 15));

        form->Color->trigger();  // the menu item acts like its key
        QVERIFY(form->Color->isChecked());
        QCOMPARE(pictureAt(*form, 0, 0), paletteColour(*form, 13));  // 15 - red
    }

    void flashKeyOnlyFlipsTheOption()
    {
        start();
        paintFirstCell(*form, 0xB8);
        form->RenderScreen();
        const QImage before = form->Image->picture().copy();
        QTest::keyClick(form, Qt::Key_F);
        QVERIFY(form->Flash->isChecked());
        QCOMPARE(form->FlashPhase, std::uint8_t(0));
        QCOMPARE(form->Image->picture(), before);
        QTest::keyClick(form, Qt::Key_F);
        QVERIFY(!form->Flash->isChecked());
    }

    void flashTimerActsOnlyWithFlashAndColour()
    {
        start();
        paintFirstCell(*form, 0xB8);  // flashing black on white
        form->RenderScreen();
        struct Case {
            bool flash, color;
            bool flips;
        };
        for (const Case& k : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
            form->Flash->setChecked(k.flash);
            form->Color->setChecked(k.color);
            form->RenderScreen();
            const std::uint8_t phase = form->FlashPhase;
            const QColor ink = pictureAt(*form, 0, 0);
            emit form->Timer1->timeout();
            QCOMPARE(form->FlashPhase != phase, k.flips);
            QCOMPARE(pictureAt(*form, 0, 0) != ink, k.flips);
        }
        // Switching Flash off leaves the phase where it was.
        QCOMPARE(form->FlashPhase, std::uint8_t(1));
        QTest::keyClick(form, Qt::Key_F);
        emit form->Timer1->timeout();
        QCOMPARE(form->FlashPhase, std::uint8_t(1));
        QCOMPARE(pictureAt(*form, 0, 0), paletteColour(*form, 7));  // still exchanged
    }

    void flashingCellsBlinkOnTheRealTimer()
    {
        start();
        paintFirstCell(*form, 0xB8);
        form->RenderScreen();
        QTest::keyClick(form, Qt::Key_F);
        const QColor black = paletteColour(*form, 0), white = paletteColour(*form, 7);
        QTRY_COMPARE_WITH_TIMEOUT(pictureAt(*form, 0, 0), white, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(pictureAt(*form, 0, 0), black, 1500);
    }

    void shortcutsWorkWithTheMenuBarHidden()
    {
        start();
        form->menuBar()->hide();
        QTest::keyClick(form, Qt::Key_I);
        QVERIFY(form->Inverse->isChecked());
        QCOMPARE(pictureAt(*form, 0, 0), paletteColour(*form, 15));

        // A disabled item's key does nothing.
        form->Color->setEnabled(false);
        QTest::keyClick(form, Qt::Key_C);
        QVERIFY(form->Color->isChecked());
    }

    void helpAboutAndPaletteOpenModally()
    {
        start();
        QTest::keyClick(form, Qt::Key_F1);
        QTest::keyClick(form, Qt::Key_F1, Qt::AltModifier);
        QCOMPARE(dialogs->modalForms, (std::vector<QDialog*>{program->forms.Form4, program->forms.AboutBox}));

        // The picture is redrawn after the palette dialog closes.
        dialogs->whileModal = [this](QDialog* d) {
            [&] { QCOMPARE(d, static_cast<QDialog*>(program->forms.Form3)); }();
            setPaletteColorValue(form->palette, 0, 0x0000FF);  // black becomes red
            return int(QDialog::Accepted);
        };
        form->TunePalette1->trigger();
        QCOMPARE(dialogs->modalForms.size(), std::size_t(3));
        QCOMPARE(pictureAt(*form, 100, 100), QColor(255, 0, 0));
        QVERIFY(dialogs->errors.empty());
    }

    void registerFileTypesChangesNothing()
    {
        start();
        const QImage before = form->Image->picture().copy();
        form->Registerfiletypes1->trigger();
        QCOMPARE(form->Image->picture(), before);
        QVERIFY(dialogs->modalForms.empty());
        QVERIFY(dialogs->errors.empty());
    }

    void escapeClosesTheProgram()
    {
        start();
        QSignalSpy closed(form, &TForm1::closed);
        QTest::keyClick(form, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form->isVisible());
    }

    void commandLineFileStartsBorderless()
    {
        struct Case {
            std::string argument;
            bool pending;
        };
        for (const Case& k : {Case{"/pics/game.scr", true}, Case{"", false}}) {
            start(k.argument);
            QCOMPARE(form->PendingCommandLineLoad, k.pending);
            QCOMPARE(form->WithOutCaption->isChecked(), k.pending);
            QCOMPARE(form->CurrentEntry, k.argument);
            program.reset();
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"

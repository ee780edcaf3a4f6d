// The settings file through the real windows (a restart restores what the
// user set; a bad value stops start-up's later steps) and the Export
// command through the dialog seam.
#include "support/Children.h"
#include "support/DiskImages.h"
#include "support/ProgramFixture.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/filelist/FileListWindow.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace pxw;

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class SettingsExportTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    void exportAs(const std::string& name, int filterIndex)
    {
        dialogs->saveAnswers.push_back(FileDialogResult{QString::fromStdString(path(name.c_str())), filterIndex});
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F2);
    }

private slots:
    void init() { reset(); }

    void cleanup() { stop(); }

    void aFirstRunWritesTheDefaults()
    {
        start();
        const std::string written = contents(path("pxw.ini"));
        QVERIFY(written.starts_with("INI File For Pixwell\r\n\r\nCenter Window=1\r\n"));
        // The 35 fixed lines, "Export Scale=", the contact sheet's, "ULA+ Palette=" and "Export Folder=".
        QCOMPARE(std::count(written.begin(), written.end(), '\n'), 44);
        QVERIFY(written.ends_with("16777215\r\nExport Scale=1\r\n"
                                  "Contact Sheet=0\r\nContact Sheet Left=0\r\nContact Sheet Top=0\r\n"
                                  "Contact Sheet Width=0\r\nContact Sheet Height=0\r\nContact Sheet Scale=2\r\n"
                                  "ULA+ Palette=1\r\nExport Folder=\r\n"));
        QVERIFY(written.find("Interval=5000\r\nPalette:\r\n0\r\n13107200\r\n") != std::string::npos);
    }

    void aRestartRestoresWhatTheUserSet()
    {
        start();
        test::action(mainWindow, "centerWindowAction")->trigger();  // off, so the position is kept
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_I);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F);
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        test::action(mainWindow, "showToolBarAction")->trigger();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_2);
        mainWindow->move(123, 77);
        test::child<Timer>(mainWindow, "slideShowTimer")->setInterval(12000);
        mainWindow->setPaletteColor(1, 0x123456);
        QCOMPARE(exitAsUser([](MainWindow& w) { QTest::keyEvent(QTest::Click, &w, Qt::Key_Escape); }), 0);

        start();
        QVERIFY(!test::action(mainWindow, "centerWindowAction")->isChecked());
        QVERIFY(test::action(mainWindow, "inverseAction")->isChecked() &&
                test::action(mainWindow, "flashAction")->isChecked() &&
                test::action(mainWindow, "autoSlideShowAction")->isChecked());
        QVERIFY(!test::action(mainWindow, "showToolBarAction")->isChecked() &&
                test::child<QFrame>(mainWindow, "toolBar")->isHidden());
        QVERIFY(test::action(mainWindow, "scale200Action")->isChecked());
        QCOMPARE(mainWindow->viewer().zoomFactor(), 2.0);
        QCOMPARE(QSize(mainWindow->clientWidth(), mainWindow->clientHeight()), QSize(512, 384 + 25));
        QCOMPARE(mainWindow->pos(), QPoint(123, 77));
        QCOMPARE(test::child<Timer>(mainWindow, "slideShowTimer")->interval(), 12000u);
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 1), 0x123456u);
        QVERIFY(dialogs->errors.empty());
    }

    // A ULA+ screen shows in its own colours while "ULA+ palette" is checked
    // (the default), as its standard screen while it is not; the choice
    // survives a restart in pxw.ini.
    void theUlaPlusPaletteItemSwitchesColoursAndIsKept()
    {
        // No pixels set; every cell paper 1 of set 0 (entry 9), which the
        // file's palette makes pure green; as a standard screen: blue paper.
        std::string ula(6976, '\0');
        std::fill(ula.begin() + 6144, ula.begin() + 6912, char(1 << 3));
        ula[6912 + 9] = char(0xE0);
        std::ofstream(path("ula.scr"), std::ios::binary) << ula;
        start();
        QAction* item = test::action(mainWindow, "ulaPlusPaletteAction");
        QVERIFY(item->isCheckable() && item->isChecked());
        openAsUser(path("ula.scr"));
        QCOMPARE(shownColour(), QColor(0, 255, 0));
        item->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(shownColour(), QColor(0, 0, 200));
        QCOMPARE(exitAsUser([](MainWindow& w) { QTest::keyEvent(QTest::Click, &w, Qt::Key_Escape); }), 0);
        QVERIFY(contents(path("pxw.ini")).ends_with("Contact Sheet Scale=2\r\nULA+ Palette=0\r\nExport Folder=\r\n"));

        start();
        item = test::action(mainWindow, "ulaPlusPaletteAction");
        QVERIFY(!item->isChecked());
        openAsUser(path("ula.scr"));
        QCOMPARE(shownColour(), QColor(0, 0, 200));
        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(shownColour(), QColor(0, 255, 0));
        QVERIFY(dialogs->errors.empty());
        stop();
        QVERIFY(contents(path("pxw.ini")).ends_with("ULA+ Palette=1\r\nExport Folder=\r\n"));
    }

    void theFileListStaysOpenAcrossEveryWayOfLeaving_data()
    {
        QTest::addColumn<std::function<void(MainWindow&)>>("leave");
        QTest::newRow("Esc") << std::function<void(MainWindow&)>(
            [](MainWindow& w) { QTest::keyEvent(QTest::Click, &w, Qt::Key_Escape); });
        QTest::newRow("File > Exit") << std::function<void(MainWindow&)>(
            [](MainWindow& w) { test::action(&w, "exitAction")->trigger(); });
        QTest::newRow("close box") << std::function<void(MainWindow&)>([](MainWindow& w) { w.close(); });
    }

    void theFileListStaysOpenAcrossEveryWayOfLeaving()
    {
        QFETCH(std::function<void(MainWindow&)>, leave);
        start();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F5);
        QWidget* list = program->windows.fileListWindow;
        QVERIFY(list->isVisible());
        QCOMPARE(exitAsUser(leave), 0);
        QVERIFY(contents(path("pxw.ini")).find("Show File List=1\r\n") != std::string::npos);

        start();
        QVERIFY(test::action(mainWindow, "showFileListAction")->isChecked());
        QVERIFY(program->windows.fileListWindow->isVisible());
    }

    // The "Colors=" value is kept for the file's sake only: the submenu entry
    // shows no check box, and the value goes back out as it came in.
    void theColorsLineRoundTripsWithoutACheckBox()
    {
        for (const bool colors : {true, false}) {
            SettingsState state;
            state.colors = colors;
            writeSettingsFile(path("pxw.ini"), state);
            start();
            QVERIFY(!test::child<QMenu>(mainWindow, "colorsMenu")->menuAction()->isCheckable());
            QCOMPARE(mainWindow->settingsState().colors, colors);
            stop();
            QVERIFY(contents(path("pxw.ini")).find(colors ? "Colors=1\r\n" : "Colors=0\r\n") != std::string::npos);
        }
    }

    // A saved place is used only where the middle of the window's top edge
    // (its title bar or menus) lies on a screen; otherwise the window is
    // centred. A place off every screen when leaving is not written: the
    // saved one stays.
    void aSavedPlaceOffEveryScreenIsNeitherUsedNorWritten()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const struct {
            QPoint saved;
            bool used;
        } cases[] = {
            {{123, 77}, true},
            {{-100, 10}, true},  // partly off the left edge, its middle on screen
            {{-3, -30}, false},  // the title bar above the screen
            {{screen.right() - 10, 50}, false},
            {{40, screen.bottom() + 1}, false},
            {{-5000, 100}, false},
        };
        for (const auto& c : cases) {
            SettingsState state;
            state.center = false;
            state.windowLeft = c.saved.x();
            state.windowTop = c.saved.y();
            writeSettingsFile(path("pxw.ini"), state);
            start();
            const QString context = QStringLiteral("%1,%2").arg(c.saved.x()).arg(c.saved.y());
            const QSize outer = mainWindow->frameGeometry().size();
            const QPoint centred((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
            QVERIFY2(mainWindow->pos() == (c.used ? c.saved : centred), qPrintable(context));
            // Moved off every screen, then left: the file keeps the saved place.
            mainWindow->move(-3, -30);
            stop();
            QVERIFY2(contents(path("pxw.ini")).find("Window Left=" + std::to_string(c.saved.x()) + "\r\nWindow Top=" +
                                                  std::to_string(c.saved.y()) + "\r\n") != std::string::npos,
                     qPrintable(context));
            reset();
        }
    }

    // Every zoom the file can hold gives defined sizes and texts, also once
    // zoomed further (run under the sanitizers in CI).
    void extremeZoomValuesStayDefined_data()
    {
        QTest::addColumn<int>("zoomValue");
        QTest::newRow("largest") << 2147483647;
        QTest::newRow("838860000") << 838860000;
        QTest::newRow("smallest") << -2147483647 - 1;
        QTest::newRow("zero") << 0;
    }

    void extremeZoomValuesStayDefined()
    {
        QFETCH(int, zoomValue);
        SettingsState state;
        state.zoomFactor = zoomValue / 100.0;
        state.windowScale = 7;  // no window-scale operation: the zoom stays
        state.center = false;
        writeSettingsFile(path("pxw.ini"), state);
        start();
        QCOMPARE(mainWindow->viewer().zoomFactor(), zoomValue / 100.0);
        for (const Qt::Key key : {Qt::Key_Period, Qt::Key_Period, Qt::Key_Comma}) {
            QTest::keyEvent(QTest::Click, mainWindow, key);
            const QSize picture = test::child<PictureView>(mainWindow, "pictureView")->size();
            QVERIFY(picture.width() >= 0 && picture.width() <= 16777215);
            QVERIFY(picture.height() >= 0 && picture.height() <= 16777215);
            QVERIFY(test::child<QLabel>(mainWindow, "zoomXLabel")->text().startsWith(QStringLiteral("Zx: ")));
            QVERIFY(!test::child<QLabel>(mainWindow, "zoomXLabel")->text().contains(QLatin1Char('-')) || zoomValue < 0);
        }
        mainWindow->repaint();  // the picture is drawn at that size
        QVERIFY(dialogs->errors.empty());
    }

    void aBadValueStopsReadingAndTheStepsAfterIt()
    {
        std::ofstream(path("pxw.ini"), std::ios::binary)
            << "INI File For Pixwell\r\n\r\nCenter Window=0\r\nWindow Left=abc\r\nWindow Top=5\r\n";
        start(path("GAME.SCR"));
        QCOMPARE(dialogs->errors, (std::vector<QString>{"'abc' is not a valid integer value"}));
        QVERIFY(!test::action(mainWindow, "centerWindowAction")->isChecked());  // applied before the bad line
        // The command-line step never ran: no borderless mode, no pending load.
        QVERIFY(!test::action(mainWindow, "borderlessAction")->isChecked());
        QVERIFY(!mainWindow->viewer().commandLineLoadPending());
        QVERIFY(mainWindow->isVisible());
    }

    void exportBmpAndJpegThroughTheDialogs()
    {
        start();
        test::writeScreen(path("Game.scr"), 0);  // black, as the blank screen
        mainWindow->openPath(path("Game.scr"));
        exportAs("picture.bmp", 1);  // the dialog has added the filter's extension
        QCOMPARE(dialogs->saveRequests.size(), std::size_t(1));
        const FileDialogRequest& r = dialogs->saveRequests[0];
        QCOMPARE(r.title, QStringLiteral("Export to..."));
        QCOMPARE(r.filterIndex, 1);
        QCOMPARE(r.fileName, QStringLiteral("Game"));
        const std::string bmp = contents(path("picture.bmp"));
        QCOMPARE(bmp.size(), std::size_t(147510));
        QVERIFY(bmp.starts_with("BM"));

        // JPEG under another extension: kept as typed; OK takes the slider's quality.
        dialogs->whileModal = [](QDialog* d) {
            auto* q = static_cast<JpegQualityDialog*>(d);
            [&] { QCOMPARE(q->qualitySlider->value(), 90); }();  // reset before each showing
            q->qualitySlider->setValue(30);
            return int(QDialog::Accepted);
        };
        exportAs("picture.JPG", 2);
        const std::string low = contents(path("picture.JPG"));
        QVERIFY(low.starts_with("\xFF\xD8"));
        QVERIFY(!QFile::exists(QString::fromStdString(path("picture.JPG.jpg"))));
        QCOMPARE(dialogs->saveRequests.back().filterIndex, 1);

        // The next export offers the JPEG filter again; the close box exports at 90.
        dialogs->whileModal = [](QDialog* d) {
            static_cast<JpegQualityDialog*>(d)->qualitySlider->setValue(5);
            return int(QDialog::Rejected);
        };
        test::child<QToolButton>(mainWindow, "exportButton")
            ->click();  // the tool bar button, answered by an empty queue: cancelled
        QCOMPARE(dialogs->saveRequests.back().filterIndex, 2);
        exportAs("closed.jpg", 2);
        dialogs->whileModal = [](QDialog*) { return int(QDialog::Accepted); };
        exportAs("ninety.jpg", 2);
        const std::string closed = contents(path("closed.jpg"));
        QVERIFY(!closed.empty());
        QCOMPARE(closed, contents(path("ninety.jpg")));
        QVERIFY(closed.size() > low.size());
        QVERIFY(dialogs->errors.empty());
    }

    void exportUnderAllFilesTakesTheFormatFromTheName()
    {
        start();
        int asked = 0;
        dialogs->whileModal = [&](QDialog*) {
            ++asked;
            return int(QDialog::Accepted);
        };
        const struct {
            const char* name;
            const char* magic;
            int qualityQuestions;
        } cases[] = {
            {"river", "BM", 0},         {"river.png", "\x89PNG", 0},    {"river.GIF", "GIF89a", 0},
            {"shot.JPEG", "\xFF\xD8", 1}, {"shot.Jpg", "\xFF\xD8", 1}, {"shot.jpg.bmp", "BM", 0},
        };
        for (const auto& c : cases) {
            asked = 0;
            exportAs(c.name, 5);
            QVERIFY2(contents(path(c.name)).starts_with(c.magic), c.name);
            QCOMPARE(asked, c.qualityQuestions);
            QCOMPARE(dialogs->saveRequests.back().filterIndex, dialogs->saveRequests.size() == 1 ? 1 : 5);
        }
        // The name is written as the dialog gave it: nothing is added.
        QVERIFY(!QFile::exists(QString::fromStdString(path("river.bmp"))));
        QVERIFY(dialogs->errors.empty());
    }

    // The export dialog starts in the picture's own folder (a disk image's
    // for a screen stored in it) until an export is written; from then on
    // in that export's folder, across a restart too.
    void theExportDialogStartsWhereTheLastExportWent()
    {
        for (const char* folder : {"pics", "disks", "out"})
            QDir().mkpath(QString::fromStdString(path(folder)));
        test::writeScreen(path("pics/Game.scr"), 2);
        test::writeScreen(path("out/Other.scr"), 4);
        const test::Bytes disk = test::trdImage({{"SCREEN", test::patternScreen(1)}});
        std::ofstream(path("disks/game.trd"), std::ios::binary)
            .write(reinterpret_cast<const char*>(disk.data()), static_cast<std::streamsize>(disk.size()));
        start();
        const auto startFolder = [&] {
            QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F2);  // cancelled: no answer queued
            return dialogs->saveRequests.back().initialDir.toStdString();
        };
        mainWindow->openPath(path("disks/game.trd"));
        QCOMPARE(startFolder(), path("disks/"));
        mainWindow->openPath(path("pics/Game.scr"));
        QCOMPARE(startFolder(), path("pics/"));
        exportAs("out/game.png", 3);
        QVERIFY(QFile::exists(QString::fromStdString(path("out/game.png"))));
        QCOMPARE(startFolder(), path("out/"));
        mainWindow->openPath(path("disks/game.trd"));
        QCOMPARE(startFolder(), path("out/"));

        stop();
        QVERIFY(contents(path("pxw.ini")).ends_with("Export Folder=" + path("out/") + "\r\n"));
        start();
        mainWindow->openPath(path("pics/Game.scr"));
        QCOMPARE(startFolder(), path("out/"));
        QVERIFY(dialogs->errors.empty());
    }

    // Writing the settings at exit fails naming the file, whose place the
    // user may not know.
    void aSettingsWriteErrorNamesTheSettingsFile()
    {
        start();
        QVERIFY(QFile::remove(QString::fromStdString(path("pxw.ini"))));
        QVERIFY(QDir().mkpath(QString::fromStdString(path("pxw.ini/in the way"))));
        stop();
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
        QVERIFY2(dialogs->errors[0].startsWith(QString::fromStdString(path("pxw.ini") + ": ")),
                 qPrintable(dialogs->errors[0]));
    }

    void exportIntoAMissingFolderIsCannotCreate()
    {
        start();
        dialogs->saveAnswers.push_back(FileDialogResult{QString::fromStdString(path("none/x.bmp")), 1});
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F2);
        QCOMPARE(dialogs->errors,
                 (std::vector<QString>{QString::fromStdString("Cannot create file " + path("none/x.bmp"))}));
    }
};

QTEST_MAIN(SettingsExportTest)
#include "test_settings_export.moc"

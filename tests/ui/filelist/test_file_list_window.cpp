// The file list window and loading screens into the main window: captions,
// double-click then the deferred reload, Delete, F5, F6, the close box and
// the file named on the command line.
#include "core/platform/PlatformError.h"
#include "ui/filelist/FileListWindow.h"
#include "support/ProgramFixture.h"

#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using namespace pxw;

namespace {

QColor pictureAt(const MainWindow& f, int x, int y) { return f.pictureView->picture().pixelColor(x, y); }

// A disk image with a red screen SCREEN at track 1 and a 28-sector file.
void writeDiskImage(const std::string& file)
{
    std::string image(4096 + kScreenBytes, '\0');
    const auto record = [&](int n, const char* name, int sectors, int sector, int track) {
        std::copy(name, name + 8, image.begin() + 16 * n);
        image[16 * n + 13] = static_cast<char>(sectors);
        image[16 * n + 14] = static_cast<char>(sector);
        image[16 * n + 15] = static_cast<char>(track);
    };
    record(0, "SCREEN  ", 27, 0, 1);
    record(1, "BIGGAME ", 28, 11, 2);
    for (std::size_t i = 4096 + kPixelBytes; i < image.size(); ++i)
        image[i] = 2 << 3;
    std::ofstream(file, std::ios::binary) << image;
}

// An SCL archive holding a blue screen PICTURE.
void writeSclArchive(const std::string& file)
{
    std::string archive = "SINCLAIR";
    archive += '\1';
    std::string record = "PICTURE C";
    record.resize(14, '\0');
    record[11] = static_cast<char>(kScreenBytes & 0xFF);
    record[12] = static_cast<char>(kScreenBytes >> 8);
    record[13] = 27;
    archive += record;
    std::string screen(27 * 256, '\0');
    for (std::size_t i = kPixelBytes; i < kScreenBytes; ++i)
        screen[i] = 1 << 3;
    archive += screen;
    archive += std::string(4, '\0');  // checksum, not checked
    archive.resize(std::max<std::size_t>(archive.size(), 2048), '\0');
    std::ofstream(file, std::ios::binary) << archive;
}

}  // namespace

class FileListTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    FileListWindow* list = nullptr;

    void start(const std::string& argument = {})
    {
        ProgramFixture::start(argument);
        list = program->windows.fileListWindow;
    }

    // Double-clicks the list's line row (it becomes selected first, as with
    // the mouse) and lets the double-click handler run.
    void doubleClickRow(int row)
    {
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        const QRect r = list->listView->visualRect(list->entries->index(row));
        QTest::mouseEvent(QTest::MouseClick, list->listView->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseEvent(QTest::MouseDClick, list->listView->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        reset();
        test::writeScreen(path("GAME.SCR"), 2);  // red
        test::writeScreen(path("blue.scr"), 1);  // blue
        test::writeScreen(path("MONO.S"), 0, kPixelBytes);
        test::writeScreen(path("four.scr"), 4);
        test::writeScreen(path("five.$c"), 5);
        std::ofstream(path("notes.txt")) << "not a screen";
    }

    void cleanup() { stop(); }

    void captionsDeleteAndClear()
    {
        start();
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        mainWindow->listFolder(path("GAME.SCR"));
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        QCOMPARE(list->entries->list().get(mainWindow->currentIndex), path("Game.scr"));

        list->show();
        list->listView->setCurrentIndex(list->entries->index(0));
        const std::string first = list->entries->list().get(0);
        const std::string current = mainWindow->currentEntry;
        const int currentIndex = mainWindow->currentIndex;
        QTest::keyEvent(QTest::Click, list->listView, Qt::Key_Delete);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files:4"));
        QVERIFY(!list->entries->list().contains(first));
        QCOMPARE(mainWindow->currentEntry, current);
        QCOMPARE(mainWindow->currentIndex, currentIndex);

        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F6);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        QCOMPARE(list->entries->list().count(), 0);
        QCOMPARE(mainWindow->currentIndex, currentIndex);

        // Delete in an empty list does nothing, caption included.
        QTest::keyEvent(QTest::Click, list->listView, Qt::Key_Delete);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        QVERIFY(dialogs->errors.empty());
    }

    void doubleClickShowsTheEntryAtTheNextTick()
    {
        start();
        mainWindow->listFolder(path("GAME.SCR"));
        const int row = 0;  // Blue.scr sorts first
        // Held while the double-click is looked at, so a slow machine cannot
        // let the 50 ms tick take the pending load first.
        mainWindow->deferredLoadTimer->setEnabled(false);
        doubleClickRow(row);
        QVERIFY(mainWindow->pendingReload);
        QCOMPARE(mainWindow->currentIndex, row);
        QCOMPARE(mainWindow->currentEntry, path("Blue.scr"));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell"));  // not shown yet

        // The deferred-load timer shows it at its next tick.
        mainWindow->deferredLoadTimer->setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow->pendingReload, 1000);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [Blue.scr]"));
        QCOMPARE(mainWindow->toolTip(), QString::fromStdString(path("Blue.scr")));
        QCOMPARE(pictureAt(*mainWindow, 10, 10), QColor(0, 0, 200));
        QVERIFY(dialogs->errors.empty());
    }

    void doubleClickInAnEmptyListBeforeAnyLoad()
    {
        start();
        doubleClickRow(0);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (-1)"}));
        QVERIFY(mainWindow->currentEntry.empty());
        emit mainWindow->deferredLoadTimer->timeout();
        QVERIFY(!mainWindow->pendingReload);
        QVERIFY(!mainWindow->screenLoaded);  // nothing to read
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
    }

    void shortScreenIsMonochromeUntilAFullOneLoads()
    {
        start();
        mainWindow->flashAction->setChecked(true);
        mainWindow->inverseAction->setChecked(true);
        struct Step {
            const char* file;
            bool colour;
        };
        for (const Step& s : {Step{"MONO.S", false}, Step{"GAME.SCR", true}}) {
            mainWindow->colorAction->setChecked(!s.colour);
            mainWindow->currentEntry = path(s.file);
            mainWindow->pendingReload = true;
            emit mainWindow->deferredLoadTimer->timeout();
            QCOMPARE(mainWindow->colorAction->isChecked(), s.colour);
            QCOMPARE(mainWindow->brightnessAction->isChecked(), s.colour);
            QCOMPARE(mainWindow->colorAction->isEnabled(), s.colour);
            QCOMPARE(mainWindow->brightnessAction->isEnabled(), s.colour);
            QCOMPARE(mainWindow->flashAction->isEnabled(), s.colour);
            QVERIFY(mainWindow->flashAction->isChecked());  // left alone
            QVERIFY(mainWindow->inverseAction->isChecked());
        }
        // A disabled Color item ignores its key.
        mainWindow->currentEntry = path("MONO.S");
        mainWindow->pendingReload = true;
        emit mainWindow->deferredLoadTimer->timeout();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_C);
        QVERIFY(!mainWindow->colorAction->isChecked());
    }

    void missingFileShowsTheErrorWithTheCaptionAlreadySet()
    {
        start();
        mainWindow->currentEntry = path("gone.scr");
        mainWindow->pendingReload = true;
        emit mainWindow->deferredLoadTimer->timeout();
        QCOMPARE(dialogs->errors, (std::vector<QString>{"File not found"}));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [gone.scr]"));
        QVERIFY(mainWindow->screenLoaded);
        QVERIFY(!mainWindow->pendingReload);
    }

    void showFileListAndTheCloseBox()
    {
        start();
        mainWindow->listFolder(path("GAME.SCR"));
        QVERIFY(!list->isVisible());
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F5);
        QVERIFY(mainWindow->showFileListAction->isChecked());
        QVERIFY(list->isVisible());

        list->close();
        QVERIFY(!list->isVisible());
        QVERIFY(!mainWindow->showFileListAction->isChecked());

        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F5);
        QVERIFY(list->isVisible());
        QCOMPARE(list->entries->list().count(), 5);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F5);
        QVERIFY(!list->isVisible());
    }

    void widestEntrySetsTheHorizontalExtent()
    {
        start();
        mainWindow->listFolder(path("GAME.SCR"));
        const QFontMetrics fm(list->listView->font());
        int widest = 0;
        for (const std::string& e : list->entries->list().entries())
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(e)));
        QCOMPARE(list->entries->rowWidth(), widest + 5);
        QCOMPARE(list->listView->sizeHintForIndex(list->entries->index(0)).width(), widest + 5);
    }

    void diskImageEntriesAreListedAndShown()
    {
        start();
        writeDiskImage(path("DISK.TRD"));

        const std::string entry = mainWindow->listTrdCatalogue(path("DISK.TRD"));
        QCOMPARE(entry, path("DISK.TRD") + "/SCREEN   > 4096,6912");
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
        QCOMPARE(mainWindow->currentIndex, 0);
        mainWindow->currentEntry = entry;
        mainWindow->pendingReload = true;
        emit mainWindow->deferredLoadTimer->timeout();
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [SCREEN  ]"));
        QCOMPARE(mainWindow->toolTip(), QString::fromStdString(path("DISK.TRD")));
        QCOMPARE(pictureAt(*mainWindow, 200, 150), QColor(200, 0, 0));

        // The same image again adds nothing; a short one fails before touching the list.
        QCOMPARE(mainWindow->listTrdCatalogue(path("DISK.TRD")), std::string(1, '\0'));
        std::ofstream(path("SHORT.TRD"), std::ios::binary) << std::string(2063, 'x');
        try {
            mainWindow->listTrdCatalogue(path("SHORT.TRD"));
            QFAIL("a short image was scanned");
        } catch (const PlatformError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Read beyond end of file"));
        }
        QCOMPARE(list->entries->list().count(), 1);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
    }

    void commandLineFileIsShownAndItsFolderListed()
    {
        start(path("GAME.SCR"));
        QVERIFY(mainWindow->borderlessAction->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->screenLoaded, 2000);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(mainWindow->currentEntry, path("GAME.SCR"));  // not replaced by the list entry
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        QCOMPARE(pictureAt(*mainWindow, 128, 96), QColor(200, 0, 0));
        QVERIFY(dialogs->errors.empty());
    }

    // What a file manager hands over opens as the open dialog's pick would:
    // a disk image or archive through its catalogue, its first screen shown.
    void commandLineContainerIsListedThroughItsCatalogue()
    {
        writeDiskImage(path("DISK.TRD"));
        writeSclArchive(path("PICS.SCL"));
        struct Case {
            const char* file;
            const char* caption;
            QColor colour;
        };
        for (const Case& c : {Case{"DISK.TRD", "Pixwell - [SCREEN  ]", QColor(200, 0, 0)},
                              Case{"PICS.SCL", "Pixwell - [PICTURE ]", QColor(0, 0, 200)}}) {
            start(path(c.file));
            QVERIFY(mainWindow->borderlessAction->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT(mainWindow->screenLoaded, 2000);
            QCOMPARE(mainWindow->windowTitle(), QString::fromLatin1(c.caption));
            QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
            QCOMPARE(mainWindow->currentEntry, list->entries->list().get(0));
            QCOMPARE(pictureAt(*mainWindow, 128, 96), c.colour);
            QVERIFY(mainWindow->colorAction->isChecked());
            QVERIFY(dialogs->errors.empty());
            stop();
        }
    }

    // A settings file that cannot be written (here its folder cannot be
    // made: a file stands in its way) costs the user neither the file they
    // opened nor more than one error box per write.
    void failedFirstRunWriteStillShowsTheCommandLineFile()
    {
        std::ofstream(path("config")) << "a file, not a folder";
        const std::string settings = path("config") + "/pixwell/pxw.ini";
        program = std::make_unique<Program>(path("GAME.SCR"), settings);
        mainWindow = program->mainWindow;
        list = program->windows.fileListWindow;
        QCOMPARE(dialogs->errors, (std::vector<QString>{"I/O error 20"}));
        mainWindow->show();
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->screenLoaded, 2000);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        QCOMPARE(pictureAt(*mainWindow, 128, 96), QColor(200, 0, 0));
        QVERIFY(mainWindow->borderlessAction->isChecked());
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
        // Esc: the write at exit fails once more, with one box.
        QCOMPARE(exitAsUser([](MainWindow& w) { QTest::keyEvent(QTest::Click, &w, Qt::Key_Escape); }), 0);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"I/O error 20", "I/O error 20"}));
    }
};

QTEST_MAIN(FileListTest)
#include "test_file_list_window.moc"

// The file list window and loading screens into the main window: captions,
// double-click then the deferred reload, Delete, F5, F6, the close box and
// the file named on the command line.
#include "core/platform/PlatformError.h"
#include "core/sources/EntryNames.h"
#include "support/Children.h"
#include "support/ProgramFixture.h"
#include "ui/filelist/FileListWindow.h"

#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using namespace pxw;

namespace {

// Finds the main window's child PictureView named "pictureView" and reads one pixel of the picture
// it shows.
QColor pictureAt(const MainWindow& f, int x, int y)
{
    return test::child<PictureView>(&f, "pictureView")->picture().pixelColor(x, y);
}

// A disk image with a red screen SCREEN at track 1 and a 28-sector file.
void writeDiskImage(const std::string& file)
{
    // The image holds a 4096-byte area for 16-byte catalogue records, followed by one screen. The
    // test expects the SCREEN entry at offset 4096 with length 6912, which is where the screen
    // bytes lie.
    std::string image(4096 + kScreenBytes, '\0');
    // Writes record n: the 8-character name at its start, then the sector count, start sector and
    // start track in bytes 13, 14 and 15.
    const auto record = [&](int n, const char* name, int sectors, int sector, int track) {
        std::copy(name, name + 8, image.begin() + 16 * n);
        image[16 * n + 13] = static_cast<char>(sectors);
        image[16 * n + 14] = static_cast<char>(sector);
        image[16 * n + 15] = static_cast<char>(track);
    };
    record(0, "SCREEN  ", 27, 0, 1);
    // Only SCREEN ends up in the list; diskImageEntriesAreListedAndShown checks for "Files: 1".
    record(1, "BIGGAME ", 28, 11, 2);
    // Pixel bytes stay zero, so what shows is the colour in bits 3–5 of each attribute byte. The
    // value 2 here is the same number init passes to writeScreen for red, and pictureAt expects
    // red.
    for (std::size_t i = 4096 + kPixelBytes; i < image.size(); ++i)
        image[i] = 2 << 3;
    std::ofstream(file, std::ios::binary) << image;
}

// An SCL archive holding a blue screen PICTURE.
void writeSclArchive(const std::string& file)
{
    // The archive starts with the "SINCLAIR" signature and a one-byte entry count of 1.
    std::string archive = "SINCLAIR";
    archive += '\1';
    // Each record is 14 bytes: the 8-character name, the type letter, then the data length in
    // little-endian bytes 11–12 and the sector count in byte 13.
    std::string record = "PICTURE C";
    record.resize(14, '\0');
    record[11] = static_cast<char>(kScreenBytes & 0xFF);
    record[12] = static_cast<char>(kScreenBytes >> 8);
    record[13] = 27;
    archive += record;
    // The data takes 27 full 256-byte sectors. The screen sits at the start and the rest stays
    // zero.
    std::string screen(27 * 256, '\0');
    // Colour number 1 in the attribute bytes, used as blue by init and expected as blue by
    // commandLineContainerIsListedThroughItsCatalogue.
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
    // Points at the program's own file list window and is not owned here; start() sets it.
    FileListWindow* list = nullptr;

    // Must be called before using list, since list is only valid once the fixture has created the
    // program.
    void start(const std::string& argument = {})
    {
        ProgramFixture::start(argument);
        list = program->windows.fileListWindow;
    }

    // Adds file to the list and picks it as a double-click on its line
    // does; the deferred-load timer's tick shows it.
    void pickFile(const std::string& file)
    {
        mainWindow->addToFileList({file});
        const std::vector<std::string>& entries = list->entries->list().entries();
        // The row is found by full path in the list that addToFileList just extended, then picked
        // as a double-click would pick it.
        list->pickEntry(int(std::find(entries.begin(), entries.end(), file) - entries.begin()));
        // Emitting the timeout directly runs the pending load at once instead of waiting for the
        // timer's tick.
        emit test::child<Timer>(mainWindow, "deferredLoadTimer")->timeout();
    }

    // Double-clicks the list's line row (it becomes selected first, as with
    // the mouse) and lets the double-click handler run.
    void doubleClickRow(int row)
    {
        // The list must be shown and exposed before visualRect returns the row's real place on
        // screen.
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        const QRect r = list->listView->visualRect(list->entries->index(row));
        QTest::mouseEvent(QTest::MouseClick, list->listView->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseEvent(QTest::MouseDClick, list->listView->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }

private slots:
    // Five of the six files are screens. MONO.S holds only the pixel bytes, and notes.txt is not
    // listed, which is why the caption counts 5.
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

    // The caption reads "Files: 5" with a space after loading but "Files:4" without one after
    // Delete; both forms are pinned as they stand.
    void captionsDeleteAndClear()
    {
        start();
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        mainWindow->openPath(path("GAME.SCR"));
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        // The list holds the name in the form "Game.scr", and the current index points at it.
        QCOMPARE(list->entries->list().get(mainWindow->viewer().currentIndex()), path("Game.scr"));

        list->show();
        list->listView->setCurrentIndex(list->entries->index(0));
        const std::string first = list->entries->list().get(0);
        const std::string current = mainWindow->viewer().currentEntry();
        const int currentIndex = mainWindow->viewer().currentIndex();
        // Deleting row 0, which lies before the current entry, moves the current index down by one
        // while keeping the same entry.
        QTest::keyEvent(QTest::Click, list->listView, Qt::Key_Delete);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files:4"));
        QVERIFY(!list->entries->list().contains(first));
        // The entry shown stays current, one place up.
        QCOMPARE(mainWindow->viewer().currentEntry(), current);
        QCOMPARE(mainWindow->viewer().currentIndex(), currentIndex - 1);
        QCOMPARE(list->entries->list().get(currentIndex - 1), current);

        // F6 in the main window empties the list and resets the caption, but it leaves the
        // viewer's current index as it was.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F6);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        QCOMPARE(list->entries->list().count(), 0);
        QCOMPARE(mainWindow->viewer().currentIndex(), currentIndex - 1);

        // Delete in an empty list does nothing, caption included.
        QTest::keyEvent(QTest::Click, list->listView, Qt::Key_Delete);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        QVERIFY(dialogs->errors.empty());
    }

    void doubleClickShowsTheEntryAtTheNextTick()
    {
        start();
        mainWindow->openPath(path("GAME.SCR"));
        const int row = 0;  // Blue.scr sorts first
        // Held while the double-click is looked at, so a slow machine cannot
        // let the 50 ms tick take the pending load first.
        test::child<Timer>(mainWindow, "deferredLoadTimer")->setEnabled(false);
        doubleClickRow(row);
        // The double-click sets the current index and entry at once but only marks a reload as
        // pending. The caption still shows the old file.
        QVERIFY(mainWindow->viewer().reloadPending());
        QCOMPARE(mainWindow->viewer().currentIndex(), row);
        QCOMPARE(mainWindow->viewer().currentEntry(), path("Blue.scr"));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [Game.scr]"));  // not shown yet

        // The deferred-load timer shows it at its next tick.
        test::child<Timer>(mainWindow, "deferredLoadTimer")->setEnabled(true);
        // Waits up to a second for the re-enabled timer's tick to carry out the pending load.
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow->viewer().reloadPending(), 1000);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [Blue.scr]"));
        QCOMPARE(mainWindow->toolTip(), QString::fromStdString(path("Blue.scr")));
        QCOMPARE(pictureAt(*mainWindow, 10, 10), QColor(0, 0, 200));
        QVERIFY(dialogs->errors.empty());
    }

    // With nothing listed and no screen shown, the double-click raises one "out of bounds (-1)"
    // error and sets no entry.
    void doubleClickInAnEmptyListBeforeAnyLoad()
    {
        start();
        doubleClickRow(0);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (-1)"}));
        QVERIFY(mainWindow->viewer().currentEntry().empty());
        // A tick after that finds nothing pending to load, and it raises no second error.
        emit test::child<Timer>(mainWindow, "deferredLoadTimer")->timeout();
        QVERIFY(!mainWindow->viewer().reloadPending());
        QVERIFY(!mainWindow->viewer().screenLoaded());  // nothing to read
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
    }

    // Flash and Inverse are checked first to show that the load never touches their checked state.
    void shortScreenIsMonochromeUntilAFullOneLoads()
    {
        start();
        test::setChecked(mainWindow, "flashAction", true);
        test::setChecked(mainWindow, "inverseAction", true);
        struct Step {
            const char* file;
            bool colour;
        };
        for (const Step& s : {Step{"MONO.S", false}, Step{"GAME.SCR", true}}) {
            // Color is set to the opposite of the expected result, so the check after the pick
            // proves that the load itself set it.
            test::setChecked(mainWindow, "colorAction", !s.colour);
            pickFile(path(s.file));
            // A pixels-only screen unchecks and disables Color and Brightness and disables Flash;
            // a full screen checks and enables them again.
            QCOMPARE(test::action(mainWindow, "colorAction")->isChecked(), s.colour);
            QCOMPARE(test::action(mainWindow, "brightnessAction")->isChecked(), s.colour);
            QCOMPARE(test::action(mainWindow, "colorAction")->isEnabled(), s.colour);
            QCOMPARE(test::action(mainWindow, "brightnessAction")->isEnabled(), s.colour);
            QCOMPARE(test::action(mainWindow, "flashAction")->isEnabled(), s.colour);
            QVERIFY(test::action(mainWindow, "flashAction")->isChecked());  // left alone
            QVERIFY(test::action(mainWindow, "inverseAction")->isChecked());
        }
        // A disabled Color item ignores its key.
        pickFile(path("MONO.S"));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_C);
        QVERIFY(!test::action(mainWindow, "colorAction")->isChecked());
    }

    // A missing file reports "File not found" but still takes the caption and counts as loaded,
    // with no reload left pending.
    void missingFileShowsTheErrorWithTheCaptionAlreadySet()
    {
        start();
        pickFile(path("gone.scr"));
        QCOMPARE(dialogs->errors, (std::vector<QString>{"gone.scr: File not found"}));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [gone.scr]"));
        QVERIFY(mainWindow->viewer().screenLoaded());
        QVERIFY(!mainWindow->viewer().reloadPending());
    }

    // F5 toggles the list window, and the close box also unchecks the menu item. The main window
    // is made active again so the next F5 reaches it.
    void showFileListAndTheCloseBox()
    {
        start();
        mainWindow->openPath(path("GAME.SCR"));
        QVERIFY(!list->isVisible());
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F5);
        QVERIFY(test::action(mainWindow, "showFileListAction")->isChecked());
        QVERIFY(list->isVisible());

        list->close();
        QVERIFY(!list->isVisible());
        QVERIFY(!test::action(mainWindow, "showFileListAction")->isChecked());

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
        mainWindow->openPath(path("GAME.SCR"));
        const QFontMetrics fm(list->listView->font());
        int widest = 0;
        for (const std::string& e : list->entries->list().entries())
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(e)));
        // The row width is the widest name's advance in the list view's font plus 5 pixels.
        QCOMPARE(list->entries->rowWidth(), widest + 5);
        QCOMPARE(list->listView->sizeHintForIndex(list->entries->index(0)).width(), widest + 5);
    }

    // Only the names the list shows are measured: a long name far down the
    // list is not, until it is scrolled into view; then the extent lets the
    // user scroll to its end, and the list keeps its selection and place.
    void onlyTheRowsInViewSetTheHorizontalExtent()
    {
        start();
        // Writes 300 screens, s100 to s399, plus one with an 80-character name that sorts just
        // after s250, so 301 entries with the long one beyond row 100.
        QDir().mkdir(QString::fromStdString(path("many")));
        for (int i = 100; i < 400; ++i)
            test::writeScreen(path(("many/s" + std::to_string(i) + ".scr").c_str()), 1);
        test::writeScreen(path(("many/s250" + std::string(80, 'x') + ".scr").c_str()), 1);
        mainWindow->openPath(path("many/s100.scr"));
        const std::vector<std::string>& entries = list->entries->list().entries();
        QCOMPARE(entries.size(), std::size_t(301));
        const QFontMetrics fm(list->listView->font());
        const auto width = [&](const std::string& e) { return fm.horizontalAdvance(displayText(fileListName(e))); };
        const auto longEntry = std::find_if(entries.begin(), entries.end(),
                                            [](const std::string& e) { return e.find("xxxx") != std::string::npos; });
        const int longRow = int(longEntry - entries.begin());
        QVERIFY(longRow > 100);
        int widestShort = 0;
        for (const std::string& e : entries)
            widestShort = std::max(widestShort, &e == &*longEntry ? 0 : width(e));
        // The long name must be at least 100 pixels wider, so a width taken from the visible rows
        // could not reach it by chance.
        QVERIFY(width(*longEntry) > widestShort + 100);

        // Listed with the window closed: the first rows are measured, not the
        // long name.
        QVERIFY(list->entries->rowWidth() >= width(entries.front()) + 5);
        QVERIFY(list->entries->rowWidth() <= widestShort + 5);

        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QVERIFY(list->entries->rowWidth() <= widestShort + 5);
        list->listView->setCurrentIndex(list->entries->index(3));
        // Scrolling the long row into view makes it measured, so the row width jumps to its
        // advance plus 5.
        list->listView->scrollTo(list->entries->index(longRow));
        const int place = list->listView->verticalScrollBar()->value();
        QVERIFY(place > 0);
        QCOMPARE(list->entries->rowWidth(), width(*longEntry) + 5);
        QCOMPARE(list->listView->sizeHintForIndex(list->entries->index(0)).width(), width(*longEntry) + 5);
        QScrollBar* across = list->listView->horizontalScrollBar();
        // Retried, because the horizontal scroll bar's range is updated after the row width
        // changes.
        QTRY_VERIFY(across->maximum() + list->listView->viewport()->width() >= width(*longEntry) + 5);
        // Widening must keep the selection on row 3 and leave the vertical place where scrollTo
        // put it.
        QCOMPARE(list->selectedIndex(), 3);
        QCOMPARE(list->listView->verticalScrollBar()->value(), place);
        QVERIFY(list->listView->visualRect(list->entries->index(longRow)).intersects(list->listView->viewport()->rect()));
    }

    void diskImageEntriesAreListedAndShown()
    {
        start();
        writeDiskImage(path("DISK.TRD"));

        mainWindow->openPath(path("DISK.TRD"));
        // A disk-image entry is the image path, then "/", the name, and "> offset,length" for the
        // screen inside the image.
        const std::string entry = path("DISK.TRD") + "/SCREEN   > 4096,6912";
        QCOMPARE(mainWindow->viewer().currentEntry(), entry);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
        QCOMPARE(mainWindow->viewer().currentIndex(), 0);
        // The caption uses the 8-character name with its padding spaces, while the tooltip shows
        // the image file's path.
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [SCREEN  ]"));
        QCOMPARE(mainWindow->toolTip(), QString::fromStdString(path("DISK.TRD")));
        QCOMPARE(pictureAt(*mainWindow, 200, 150), QColor(200, 0, 0));

        // The same image again adds nothing and its entry stays; a short one
        // fails before touching the list.
        mainWindow->openPath(path("DISK.TRD"));
        QCOMPARE(mainWindow->viewer().currentEntry(), entry);
        // A 2063-byte image is too short, and opening it through F3 with a queued dialog answer
        // fails with one error before the list changes.
        std::ofstream(path("SHORT.TRD"), std::ios::binary) << std::string(2063, 'x');
        dialogs->openAnswers.push_back(FileDialogResult{QString::fromStdString(path("SHORT.TRD")), 1});
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F3);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"SHORT.TRD: Read beyond end of file"}));
        QCOMPARE(list->entries->list().count(), 1);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
    }

    void commandLineFileIsShownAndItsFolderListed()
    {
        // Given a command-line file, the program starts borderless and loads the file shortly
        // after; the list is filled from the file's folder.
        start(path("GAME.SCR"));
        QVERIFY(test::action(mainWindow, "borderlessAction")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->viewer().screenLoaded(), 2000);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(mainWindow->viewer().currentEntry(), path("GAME.SCR"));  // not replaced by the list entry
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
            // Each case starts and stops its own program, so the second container opens into a
            // fresh state.
            start(path(c.file));
            QVERIFY(test::action(mainWindow, "borderlessAction")->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT(mainWindow->viewer().screenLoaded(), 2000);
            QCOMPARE(mainWindow->windowTitle(), QString::fromLatin1(c.caption));
            QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
            // For containers, unlike a plain file, the current entry is the list's first catalogue
            // entry.
            QCOMPARE(mainWindow->viewer().currentEntry(), list->entries->list().get(0));
            QCOMPARE(pictureAt(*mainWindow, 128, 96), c.colour);
            QVERIFY(test::action(mainWindow, "colorAction")->isChecked());
            QVERIFY(dialogs->errors.empty());
            stop();
        }
    }

    // A settings file that cannot be written (here its folder cannot be
    // made: a file stands in its way) costs the user neither the file they
    // opened nor more than one error box per write.
    void failedFirstRunWriteStillShowsTheCommandLineFile()
    {
        // A plain file named config makes the settings folder impossible to create, so every
        // settings write fails.
        std::ofstream(path("config")) << "a file, not a folder";
        const std::string settings = path("config") + "/pixwell/pxw.ini";
        // The program is built directly rather than through start(), so the error from the
        // first-run write can be checked before the window is shown.
        program = std::make_unique<Program>(path("GAME.SCR"), settings);
        mainWindow = program->mainWindow;
        list = program->windows.fileListWindow;
        QCOMPARE(dialogs->errors, (std::vector<QString>{QString::fromStdString(settings + ": I/O error 20")}));
        mainWindow->show();
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->viewer().screenLoaded(), 2000);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        QCOMPARE(pictureAt(*mainWindow, 128, 96), QColor(200, 0, 0));
        QVERIFY(test::action(mainWindow, "borderlessAction")->isChecked());
        // Loading the command-line file adds no further error box.
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
        // Esc: the write at exit fails once more, with one box.
        QCOMPARE(exitAsUser([](MainWindow& w) { QTest::keyEvent(QTest::Click, &w, Qt::Key_Escape); }), 0);
        const QString named = QString::fromStdString(settings + ": I/O error 20");
        QCOMPARE(dialogs->errors, (std::vector<QString>{named, named}));
    }
};

QTEST_MAIN(FileListTest)
#include "test_file_list_window.moc"

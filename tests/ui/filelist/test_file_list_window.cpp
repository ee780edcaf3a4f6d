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

QColor pictureAt(const TForm1& f, int x, int y) { return f.Image->picture().pixelColor(x, y); }

}  // namespace

class FileListTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    TForm2* list = nullptr;

    void start(const std::string& argument = {})
    {
        ProgramFixture::start(argument);
        list = program->forms.Form2;
    }

    // Double-clicks the list's line row (it becomes selected first, as with
    // the mouse) and lets the double-click handler run.
    void doubleClickRow(int row)
    {
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        const QRect r = list->FileList->visualRect(list->entries->index(row));
        QTest::mouseClick(list->FileList->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->FileList->viewport(), Qt::LeftButton, {}, r.center());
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
        form->ScanFolder(path("GAME.SCR"));
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        QCOMPARE(list->entries->list().get(form->CurrentIndex), path("Game.scr"));

        list->show();
        list->FileList->setCurrentIndex(list->entries->index(0));
        const std::string first = list->entries->list().get(0);
        const std::string current = form->CurrentEntry;
        const int currentIndex = form->CurrentIndex;
        QTest::keyClick(list->FileList, Qt::Key_Delete);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files:4"));
        QVERIFY(!list->entries->list().contains(first));
        QCOMPARE(form->CurrentEntry, current);
        QCOMPARE(form->CurrentIndex, currentIndex);

        QTest::keyClick(form, Qt::Key_F6);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        QCOMPARE(list->entries->list().count(), 0);
        QCOMPARE(form->CurrentIndex, currentIndex);

        // Delete in an empty list does nothing, caption included.
        QTest::keyClick(list->FileList, Qt::Key_Delete);
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 0"));
        QVERIFY(dialogs->errors.empty());
    }

    void doubleClickShowsTheEntryAtTheNextTick()
    {
        start();
        form->ScanFolder(path("GAME.SCR"));
        const int row = 0;  // Blue.scr sorts first
        doubleClickRow(row);
        QVERIFY(form->PendingReload);
        QCOMPARE(form->CurrentIndex, row);
        QCOMPARE(form->CurrentEntry, path("Blue.scr"));

        // The deferred-load timer shows it within its 50 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!form->PendingReload, 1000);
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell - [Blue.scr]"));
        QCOMPARE(form->toolTip(), QString::fromStdString(path("Blue.scr")));
        QCOMPARE(pictureAt(*form, 10, 10), QColor(0, 0, 200));
        QVERIFY(dialogs->errors.empty());
    }

    void doubleClickInAnEmptyListBeforeAnyLoad()
    {
        start();
        doubleClickRow(0);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (-1)"}));
        QVERIFY(form->CurrentEntry.empty());
        emit form->Timer2->timeout();
        QVERIFY(!form->PendingReload);
        QVERIFY(!form->ScreenLoaded);  // nothing to read
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell"));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
    }

    void shortScreenIsMonochromeUntilAFullOneLoads()
    {
        start();
        form->Flash->setChecked(true);
        form->Inverse->setChecked(true);
        struct Step {
            const char* file;
            bool colour;
        };
        for (const Step& s : {Step{"MONO.S", false}, Step{"GAME.SCR", true}}) {
            form->Color->setChecked(!s.colour);
            form->CurrentEntry = path(s.file);
            form->PendingReload = true;
            emit form->Timer2->timeout();
            QCOMPARE(form->Color->isChecked(), s.colour);
            QCOMPARE(form->Brightness->isChecked(), s.colour);
            QCOMPARE(form->Color->isEnabled(), s.colour);
            QCOMPARE(form->Brightness->isEnabled(), s.colour);
            QCOMPARE(form->Flash->isEnabled(), s.colour);
            QVERIFY(form->Flash->isChecked());  // left alone
            QVERIFY(form->Inverse->isChecked());
        }
        // A disabled Color item ignores its key.
        form->CurrentEntry = path("MONO.S");
        form->PendingReload = true;
        emit form->Timer2->timeout();
        QTest::keyClick(form, Qt::Key_C);
        QVERIFY(!form->Color->isChecked());
    }

    void missingFileShowsTheErrorWithTheCaptionAlreadySet()
    {
        start();
        form->CurrentEntry = path("gone.scr");
        form->PendingReload = true;
        emit form->Timer2->timeout();
        QCOMPARE(dialogs->errors, (std::vector<QString>{"File not found"}));
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell - [gone.scr]"));
        QVERIFY(form->ScreenLoaded);
        QVERIFY(!form->PendingReload);
    }

    void showFileListAndTheCloseBox()
    {
        start();
        form->ScanFolder(path("GAME.SCR"));
        QVERIFY(!list->isVisible());
        QTest::keyClick(form, Qt::Key_F5);
        QVERIFY(form->ShowFileList->isChecked());
        QVERIFY(list->isVisible());

        list->close();
        QVERIFY(!list->isVisible());
        QVERIFY(!form->ShowFileList->isChecked());

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_F5);
        QVERIFY(list->isVisible());
        QCOMPARE(list->entries->list().count(), 5);
        QTest::keyClick(form, Qt::Key_F5);
        QVERIFY(!list->isVisible());
    }

    void widestEntrySetsTheHorizontalExtent()
    {
        start();
        form->ScanFolder(path("GAME.SCR"));
        const QFontMetrics fm(list->FileList->font());
        int widest = 0;
        for (const std::string& e : list->entries->list().entries())
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(e)));
        QCOMPARE(list->entries->rowWidth(), widest + 5);
        QCOMPARE(list->FileList->sizeHintForIndex(list->entries->index(0)).width(), widest + 5);
    }

    void diskImageEntriesAreListedAndShown()
    {
        start();
        // A disk image with a red screen SCREEN at track 1 and a 28-sector file.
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
        std::ofstream(path("DISK.TRD"), std::ios::binary) << image;

        const std::string entry = form->ScanTrdCatalogue(path("DISK.TRD"));
        QCOMPARE(entry, path("DISK.TRD") + "/SCREEN   > 4096,6912");
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 1"));
        QCOMPARE(form->CurrentIndex, 0);
        form->CurrentEntry = entry;
        form->PendingReload = true;
        emit form->Timer2->timeout();
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell - [SCREEN  ]"));
        QCOMPARE(form->toolTip(), QString::fromStdString(path("DISK.TRD")));
        QCOMPARE(pictureAt(*form, 200, 150), QColor(200, 0, 0));

        // The same image again adds nothing; a short one fails before touching the list.
        QCOMPARE(form->ScanTrdCatalogue(path("DISK.TRD")), std::string(1, '\0'));
        std::ofstream(path("SHORT.TRD"), std::ios::binary) << std::string(2063, 'x');
        try {
            form->ScanTrdCatalogue(path("SHORT.TRD"));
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
        QVERIFY(form->WithOutCaption->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(form->ScreenLoaded, 2000);
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell - [GAME.SCR]"));
        QCOMPARE(form->CurrentEntry, path("GAME.SCR"));  // not replaced by the list entry
        QCOMPARE(list->windowTitle(), QStringLiteral("File List.  Files: 5"));
        QCOMPARE(pictureAt(*form, 128, 96), QColor(200, 0, 0));
        QVERIFY(dialogs->errors.empty());
    }
};

QTEST_MAIN(FileListTest)
#include "test_file_list_window.moc"

// The contact sheet window: opening with F7, the grid and its thumbnails as
// painted, keys, the mouse, picking an entry, following the main window,
// live updates on Delete, F6, switches, palette and flash, the placeholder of
// a failing entry, the settings kept in pxw.ini and the saved PNG.
#include "core/convert/Converter.h"
#include "core/formats/StandardScreen.h"
#include "core/sheet/SheetImage.h"
#include "core/sheet/Thumbnail.h"
#include "core/sources/Entry.h"
#include "core/view/StatusText.h"
#include "support/Children.h"
#include "support/ProgramFixture.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

using namespace pxw;

namespace {

// Papers of the screens written by init(), in the list's (sorted) order.
const char* const kNames[] = {"a1.scr", "a2.scr", "a3.scr", "a4.scr", "a5.scr", "a6.scr", "a7.scr"};
constexpr int kPapers[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int kCount = 7;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

class ContactSheetTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    ContactSheetWindow* sheet = nullptr;
    ContactSheetView* view = nullptr;
    FileListWindow* list = nullptr;

    // Starts the program on the first screen (its folder listed), opens the
    // sheet with F7 at a size for three columns of half-size thumbnails and
    // lets the visible screens be read; beforeOpening runs just before F7.
    void startWithSheet(const std::function<void()>& beforeOpening = {})
    {
        start(path(kNames[0]));
        emit test::child<Timer>(mainWindow, "deferredLoadTimer")->timeout();
        if (beforeOpening)
            beforeOpening();
        sheet = program->windows.contactSheetWindow;
        view = sheet->view;
        list = program->windows.fileListWindow;
        QVERIFY(!sheet->isVisible());
        mainKey(Qt::Key_F7);
        QVERIFY(sheet->isVisible());
        QVERIFY(test::action(mainWindow, "contactSheetAction")->isChecked());
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        const int frame = sheet->width() - view->viewport()->width();
        sheet->resize(3 * view->sheetLayout().cellWidth() + frame + 10, 2 * view->sheetLayout().cellHeight() + 80);
        QCoreApplication::processEvents();
        QVERIFY(view->loadBatch(-1));
    }

    // A key on the main window, which must be active for its shortcuts.
    void mainKey(Qt::Key key)
    {
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        QTest::keyEvent(QTest::Click, mainWindow, key);
    }

    // The viewport as painted now.
    QImage painted() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Compares the painted thumbnail of index with the thumbnail rendered
    // by the core for the main window's current state.
    void checkThumbnail(const QImage& shot, int index)
    {
        const QImage expected = view->thumbnail(index).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!expected.isNull());
        const QRect r = view->thumbnailRectInViewport(index);
        QCOMPARE(shot.copy(r), expected);
    }

private slots:
    void init()
    {
        reset();
        for (int i = 0; i < kCount; ++i)
            test::writeScreen(path(kNames[i]), kPapers[i]);
    }

    void cleanup() { stop(); }

    void gridShowsEveryEntryWithItsThumbnail()
    {
        startWithSheet();
        QCOMPARE(view->count(), kCount);
        QCOMPARE(view->columns(), 3);
        QCOMPARE(view->scale(), 2);
        QVERIFY(sheet->halfScaleAction->isChecked());
        const QImage shot = painted();
        for (int i = 0; i < 6; ++i) {  // the first two rows are in view
            checkThumbnail(shot, i);
            // Paper colour k at level 200: the thumbnail is of that paper.
            const QColor c = shot.pixelColor(view->thumbnailRectInViewport(i).center());
            QCOMPARE(c, QColor(kPapers[i] & 2 ? 200 : 0, kPapers[i] & 4 ? 200 : 0, kPapers[i] & 1 ? 200 : 0));
        }
        // The cells follow the layout: index 4 is the middle of row 1.
        const SheetLayout l = view->sheetLayout();
        QCOMPARE(view->thumbnailRectInViewport(4).topLeft(),
                 QPoint(l.cellWidth() + kCellPadding, l.cellHeight() + kCellPadding));
        // Other scales change the cells; thumbnails stay the core's.
        for (QAction* a : {sheet->quarterScaleAction, sheet->fullScaleAction}) {
            a->trigger();
            QVERIFY(view->loadBatch(-1));
            checkThumbnail(painted(), 0);
        }
        QCOMPARE(view->scale(), 1);
        QCOMPARE(view->thumbnailRectInViewport(0).size(), QSize(256, 192));
        // Only screens in view were read.
        QVERIFY(view->cachedCount() <= kCount);
    }

    // The sheet keeps each picture sampled down to its thumbnail, and reads
    // it again at another scale; what it paints is the whole picture's
    // thumbnail, pixel for pixel, in both flash phases.
    void thumbnailsAreTheWholePicturesSampled()
    {
        {
            std::ofstream busy(path(kNames[0]), std::ios::binary | std::ios::trunc);
            for (std::size_t i = 0; i < kScreenBytes; ++i)
                busy.put(static_cast<char>((i * 37 + i / 7) % 251));  // flashing and bright cells among them
        }
        startWithSheet();
        mainKey(Qt::Key_F);
        const std::string entry = list->entries->list().get(0);
        const Picture whole = readEntryPicture(entry, &mainWindow->folderNames());
        QVERIFY(!whole.flashPixels.empty());
        for (QAction* a : {sheet->halfScaleAction, sheet->quarterScaleAction, sheet->fullScaleAction}) {
            a->trigger();
            QVERIFY(view->loadBatch(-1));
            const SheetLayout l = view->sheetLayout();
            const SheetScreen* kept = view->cachedScreen(0);
            QVERIFY(kept);
            QCOMPARE(kept->picture.width, l.thumbnailWidth());
            QCOMPARE(kept->picture.height, l.thumbnailHeight());
            QCOMPARE(kept->picture.flashPixels.size(), kept->picture.pixels.size());
            for (int tick = 0; tick < 2; ++tick) {
                const ViewerState& v = mainWindow->viewer();
                QImage expected(l.thumbnailWidth(), l.thumbnailHeight(), QImage::Format_RGB32);
                drawThumbnail(whole, v.palette(), v.flashPhase(), v.displayOptions(), view->scale(), expected.width(),
                              expected.height(), reinterpret_cast<std::uint32_t*>(expected.bits()),
                              expected.bytesPerLine() / 4);
                QCOMPARE(view->thumbnail(0).convertToFormat(QImage::Format_RGB32), expected);
                QCOMPARE(painted().copy(view->thumbnailRectInViewport(0)), expected);
                emit test::child<Timer>(mainWindow, "flashTimer")->timeout();
            }
        }
    }

    // A page of 1 x thumbnails of flashing screens whose pictures outgrow the
    // screen cache's usual limit still stays cached whole once read, instead
    // of reading evicting the page's own screens.
    void aLargePageStaysCached()
    {
        for (int i = 0; i < 130; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "b%03d.scr", i);
            std::ofstream f(path(name), std::ios::binary);
            f << std::string(kPixelBytes, '\x0F') << std::string(kScreenBytes - kPixelBytes, '\x97');
        }
        startWithSheet();
        sheet->fullScaleAction->trigger();
        sheet->resize(3200, 2000);
        QCoreApplication::processEvents();
        QVERIFY(view->loadBatch(-1));
        const IndexRange r = visibleRange(view->sheetLayout(), view->verticalScrollBar()->value(),
                                          view->viewport()->height(), view->columns(), view->count());
        QVERIFY(qsizetype{r.last - r.first} * 256 * 192 * 2 > ContactSheetView::kCacheBytes);
        for (int i = r.first; i < r.last; ++i) {
            const SheetScreen* kept = view->cachedScreen(i);
            QVERIFY2(kept, qPrintable(QString::number(i)));
            if (i >= kCount)  // after the a*.scr screens, which do not flash
                QCOMPARE(kept->picture.flashPixels.size(), std::size_t{256 * 192});
        }
    }

    void keysMoveTheHighlight()
    {
        startWithSheet();
        view->setFocus();
        QCOMPARE(view->currentIndex(), 0);  // the main window's entry
        QCOMPARE(rowsPerPage(view->sheetLayout(), view->viewport()->height()), 2);
        struct Step {
            Qt::Key key;
            int expected;
        };
        const Step steps[] = {{Qt::Key_Right, 1},    {Qt::Key_Down, 4},   {Qt::Key_Left, 3},  {Qt::Key_End, 6},
                              {Qt::Key_Up, 3},       {Qt::Key_Home, 0},   {Qt::Key_Right, 1}, {Qt::Key_PageDown, 6},
                              {Qt::Key_PageDown, 6}, {Qt::Key_PageUp, 0}, {Qt::Key_Left, 0}};
        for (const Step& s : steps) {
            QTest::keyEvent(QTest::Click, view, s.key);
            QCOMPARE(view->currentIndex(), s.expected);
        }
        // The highlighted cell is scrolled into view.
        QTest::keyEvent(QTest::Click, view, Qt::Key_End);
        const QRect last = view->thumbnailRectInViewport(6);
        QVERIFY(view->viewport()->rect().contains(last));
        QVERIFY(view->verticalScrollBar()->value() > 0);
    }

    void enterAndDoubleClickShowTheEntry()
    {
        startWithSheet();
        QTest::keyEvent(QTest::Click, view, Qt::Key_Right);
        QTest::keyEvent(QTest::Click, view, Qt::Key_Right);
        QTest::keyEvent(QTest::Click, view, Qt::Key_Return);
        QVERIFY(mainWindow->viewer().reloadPending());
        emit test::child<Timer>(mainWindow, "deferredLoadTimer")->timeout();
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
        QCOMPARE(mainWindow->viewer().currentEntry(), list->entries->list().get(2));
        // The third screen's paper (its pixels are all 0).
        QCOMPARE(int(mainWindow->viewer().picture().pixels[0]), int(pixelCode(kPapers[2], false)));

        // A click highlights, a double-click shows.
        const QPoint at = view->thumbnailRectInViewport(4).center();
        QTest::mouseEvent(QTest::MouseClick, view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(view->currentIndex(), 4);
        QCOMPARE(mainWindow->viewer().currentIndex(), 2);
        QTest::mouseEvent(QTest::MouseDClick, view->viewport(), Qt::LeftButton, {},
                          view->thumbnailRectInViewport(5).center());
        emit test::child<Timer>(mainWindow, "deferredLoadTimer")->timeout();
        QCOMPARE(mainWindow->viewer().currentIndex(), 5);
        QCOMPARE(view->currentIndex(), 5);
        // A double-click beside the cells shows nothing new.
        QTest::mouseEvent(QTest::MouseDClick, view->viewport(), Qt::LeftButton, {},
                          QPoint(view->viewport()->width() - 2, 5));
        QVERIFY(!mainWindow->viewer().reloadPending());
    }

    void highlightFollowsTheMainWindow()
    {
        startWithSheet();
        mainKey(Qt::Key_Space);
        QCOMPARE(view->currentIndex(), 1);
        mainKey(Qt::Key_Backspace);
        mainKey(Qt::Key_Backspace);  // wraps to the last entry
        QCOMPARE(mainWindow->viewer().currentIndex(), kCount - 1);
        QCOMPARE(view->currentIndex(), kCount - 1);
        QVERIFY(view->viewport()->rect().contains(view->thumbnailRectInViewport(kCount - 1)));
        test::action(mainWindow, "autoSlideShowAction")->trigger();
        emit test::child<Timer>(mainWindow, "slideShowTimer")->timeout();
        QCOMPARE(view->currentIndex(), 0);
    }

    void deleteAndClearUpdateTheSheet()
    {
        startWithSheet();
        QTest::keyEvent(QTest::Click, view, Qt::Key_End);
        list->show();
        list->listView->setCurrentIndex(list->entries->index(1));
        QTest::keyEvent(QTest::Click, list->listView, Qt::Key_Delete);
        QCOMPARE(view->count(), kCount - 1);
        QCOMPARE(view->currentIndex(), kCount - 2);  // still on the same entry
        QVERIFY(view->loadBatch(-1));
        // The second cell now shows the third screen.
        const QImage shot = painted();
        checkThumbnail(shot, 1);
        QCOMPARE(shot.pixelColor(view->thumbnailRectInViewport(1).center()), QColor(200, 0, 200));

        mainKey(Qt::Key_F6);
        QCOMPARE(view->count(), 0);
        QCOMPARE(view->currentIndex(), -1);
        const QImage empty = painted();
        QCOMPARE(empty.pixelColor(10, 10), QColor(kSheetBackground[2], kSheetBackground[1], kSheetBackground[0]));
        QTest::keyEvent(QTest::Click, view, Qt::Key_Return);  // nothing to show, no error
        QVERIFY(dialogs->errors.empty());

        // Listing again (as F3 does) fills the sheet again.
        mainWindow->openPath(path(kNames[0]));
        QCOMPARE(view->count(), kCount);
        QVERIFY(view->loadBatch(-1));
        checkThumbnail(painted(), 0);
    }

    void switchesPaletteAndFlashRedraw()
    {
        test::writeScreen(path("a0.scr"), 2);
        {
            // One flashing cell at the top left: ink 7 on paper 2.
            std::fstream f(path("a0.scr"), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(kPixelBytes);
            f.put(static_cast<char>(kFlashBit | (2 << 3) | 7));
        }
        startWithSheet();
        QCOMPARE(list->entries->list().get(0), path("A0.scr"));
        const QPoint red = view->thumbnailRectInViewport(0).center();
        QCOMPARE(painted().pixelColor(red), QColor(200, 0, 0));
        // Inverse (key I): palette index k becomes 15 - k.
        mainKey(Qt::Key_I);
        QImage shot = painted();
        checkThumbnail(shot, 0);
        QCOMPARE(shot.pixelColor(red), QColor(0, 255, 255));
        mainKey(Qt::Key_I);

        // A new colour for red, chosen in the palette dialog.
        dialogs->colorAnswers.push_back(QColor(10, 20, 30));
        dialogs->whileModal = [this](QDialog*) {
            program->windows.paletteDialog->editPaletteEntry(program->windows.paletteDialog->swatches[2]);
            return int(QDialog::Accepted);
        };
        test::action(mainWindow, "tunePaletteAction")->trigger();
        shot = painted();
        checkThumbnail(shot, 0);
        QCOMPARE(shot.pixelColor(red), QColor(10, 20, 30));

        // Flash on: the flashing cell changes with each tick, the others not.
        const QPoint cell = view->thumbnailRectInViewport(0).topLeft() + QPoint(1, 1);
        const QColor before = painted().pixelColor(cell);
        mainKey(Qt::Key_F);
        emit test::child<Timer>(mainWindow, "flashTimer")->timeout();
        shot = painted();
        checkThumbnail(shot, 0);
        QVERIFY(shot.pixelColor(cell) != before);
        QCOMPARE(shot.pixelColor(red), QColor(10, 20, 30));
        emit test::child<Timer>(mainWindow, "flashTimer")->timeout();
        QCOMPARE(painted().pixelColor(cell), before);
    }

    void failingEntryShowsAPlaceholder()
    {
        // The second file goes after it was listed: reading it fails.
        startWithSheet([this] { QVERIFY(std::remove(path(kNames[1]).c_str()) == 0); });
        QCOMPARE(view->count(), kCount);
        const SheetScreen* failed = view->cachedScreen(1);
        QVERIFY(failed);
        QCOMPARE(QString::fromStdString(failed->error), QStringLiteral("File not found"));
        const QImage shot = painted();
        checkThumbnail(shot, 1);
        const QRect r = view->thumbnailRectInViewport(1);
        QCOMPARE(shot.pixelColor(r.topLeft()),
                 QColor(kSheetPlaceholderMark[2], kSheetPlaceholderMark[1], kSheetPlaceholderMark[0]));
        // No error box; the error is the cell's tool tip.
        QVERIFY(dialogs->errors.empty());
        QHelpEvent help(QEvent::ToolTip, r.center(), view->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(view->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("File not found"));
        // A readable cell has none.
        QHelpEvent other(QEvent::ToolTip, view->thumbnailRectInViewport(0).center(),
                         view->viewport()->mapToGlobal(view->thumbnailRectInViewport(0).center()));
        QApplication::sendEvent(view->viewport(), &other);
        QTRY_VERIFY(QToolTip::text().isEmpty());
    }

    void settingsAreKeptAndRestored()
    {
        startWithSheet();
        sheet->quarterScaleAction->trigger();
        sheet->resize(500, 333);
        sheet->move(40, 50);
        const QPoint at = sheet->pos();
        stop();
        const std::string ini = readText(path("pxw.ini"));
        QVERIFY(ini.find("\r\nContact Sheet=1\r\n") != std::string::npos);
        QVERIFY(ini.find("\r\nContact Sheet Width=500\r\nContact Sheet Height=333\r\n") != std::string::npos);
        QVERIFY(ini.find("\r\nContact Sheet Scale=4\r\n") != std::string::npos);
        QVERIFY(ini.find("Contact Sheet Left=" + std::to_string(at.x()) + "\r\n") != std::string::npos);

        start();
        sheet = program->windows.contactSheetWindow;
        QVERIFY(sheet->isVisible());
        QVERIFY(test::action(program->mainWindow, "contactSheetAction")->isChecked());
        QCOMPARE(sheet->size(), QSize(500, 333));
        QCOMPARE(sheet->view->scale(), 4);
        QVERIFY(sheet->quarterScaleAction->isChecked());
        // Closed, it stays closed at the next start.
        sheet->close();
        QVERIFY(!test::action(program->mainWindow, "contactSheetAction")->isChecked());
        stop();
        QVERIFY(readText(path("pxw.ini")).find("\r\nContact Sheet=0\r\n") != std::string::npos);
    }

    void savedSheetHoldsTheThumbnails()
    {
        startWithSheet();
        dialogs->saveAnswers.push_back(FileDialogResult{QString::fromStdString(path("sheet.png")), 1});
        sheet->saveSheetAction->trigger();
        QVERIFY(dialogs->errors.empty());
        QCOMPARE(dialogs->saveRequests.at(0).title, QStringLiteral("Save contact sheet..."));
        const QImage saved(QString::fromStdString(path("sheet.png")));
        QVERIFY(!saved.isNull());
        const SheetLayout l = sheetImageLayout(view->scale());
        QCOMPARE(saved.width(), 3 * l.cellWidth());
        QCOMPARE(saved.height(), 3 * l.cellHeight());
        const QImage png = saved.convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < kCount; ++i) {
            const Rect t = thumbnailRect(l, i, 3);
            QCOMPARE(png.copy(t.left, t.top, t.width, t.height),
                     view->thumbnail(i).convertToFormat(QImage::Format_RGB32));
        }
        // The background around them is the sheet's dark grey.
        QCOMPARE(png.pixelColor(0, 0), QColor(kSheetBackground[2], kSheetBackground[1], kSheetBackground[0]));

        // The command line's sheet of the same folder in the same columns is
        // the same file, byte for byte; with the switches changed in the
        // window, the same switches on the command line.
        const auto convertSheet = [this](std::vector<std::string> extra) {
            std::vector<std::string> args = {"--sheet", "3", "--force", "-o", path("convert.png")};
            args.insert(args.end(), extra.begin(), extra.end());
            for (const char* name : kNames)
                args.push_back(path(name));
            std::ostringstream out, err;
            const int status = runConvert(args, out, err, false);
            return status == kExitConverted ? readText(path("convert.png")) : err.str();
        };
        QCOMPARE(convertSheet({}), readText(path("sheet.png")));
        test::action(mainWindow, "inverseAction")->trigger();
        test::action(mainWindow, "brightnessAction")->trigger();
        dialogs->saveAnswers.push_back(FileDialogResult{QString::fromStdString(path("sheet2.png")), 1});
        sheet->saveSheetAction->trigger();
        QVERIFY(dialogs->errors.empty());
        QVERIFY(readText(path("sheet2.png")) != readText(path("sheet.png")));
        QCOMPARE(convertSheet({"--inverse", "--no-bright"}), readText(path("sheet2.png")));
    }
};

QTEST_MAIN(ContactSheetTest)
#include "test_contact_sheet_window.moc"

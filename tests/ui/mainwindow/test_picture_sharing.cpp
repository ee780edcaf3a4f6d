// Sharing the picture from the window: export as PNG at the export scale
// chosen in the File menu, Ctrl+C to the clipboard, and files dropped on
// the window (one opens as F3 would, several join the file list).
#include "support/Children.h"
#include "support/DiskImages.h"
#include "support/FileDrops.h"
#include "support/ProgramFixture.h"
#include "ui/filelist/EntryListModel.h"
#include "ui/filelist/FileListWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QMenu>
#include <QTest>

#include <fstream>

using namespace pxw;

namespace {

void writeBytes(const std::string& path, const test::Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True when image is the window's picture with every pixel a scale x scale square.
bool isScaledPicture(const QImage& image, const QImage& picture, int scale)
{
    if (image.size() != picture.size() * scale)
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != picture.pixel(x / scale, y / scale))
                return false;
    return true;
}

}  // namespace

class PictureSharingTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    // Opens path through F3 and the open dialog.
    void openThroughF3(const std::string& name)
    {
        dialogs->openAnswers.push_back(FileDialogResult{QString::fromStdString(path(name.c_str())), 1});
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F3);
    }

    // Sends the drag and the drop of files onto the picture, as a file
    // manager's drag does; the events travel up to the window that takes drops.
    void drop(const std::vector<std::string>& names)
    {
        std::vector<std::string> files;
        for (const std::string& n : names)
            files.push_back(path(n.c_str()));
        QVERIFY(test::dropFiles(test::child<PictureView>(mainWindow, "pictureView"), files));
    }

private slots:
    void init() { reset(); }

    void cleanup() { stop(); }

    void exportPngAtThreeTimesFromTheExportScaleMenu()
    {
        start();
        writeBytes(path("Art.scr"), test::patternScreen(4));
        openThroughF3("Art.scr");
        QCOMPARE(mainWindow->viewer().currentEntry(), path("Art.scr"));
        QVERIFY(test::action(mainWindow, "exportScale1Action")->isChecked());
        QCOMPARE(test::child<QMenu>(mainWindow, "exportScaleMenu")->title(), QStringLiteral("Export &scale"));
        QCOMPARE(test::child<QMenu>(mainWindow, "exportScaleMenu")->actions().size(), 8);
        test::action(mainWindow, "exportScale3Action")->trigger();
        QVERIFY(test::action(mainWindow, "exportScale3Action")->isChecked());
        QVERIFY(!test::action(mainWindow, "exportScale1Action")->isChecked());

        // A bare name under the PNG filter: the PNG with its extension added.
        dialogs->saveAnswers.push_back(FileDialogResult{QString::fromStdString(path("art")), 3});
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F2);
        QVERIFY(dialogs->errors.empty());
        const FileDialogRequest& asked = dialogs->saveRequests.back();
        QCOMPARE(asked.filter, QStringLiteral("Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|PNG image (*.png)|*.png|"
                                              "GIF image (*.gif)|*.gif|All files (*)|*"));
        QImageReader reader(QString::fromStdString(path("art.png")));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage png = reader.read();
        QCOMPARE(png.format(), QImage::Format_Indexed8);  // a palette file
        QCOMPARE(png.colorCount(), 16);
        QVERIFY(isScaledPicture(png, test::child<PictureView>(mainWindow, "pictureView")->picture(), 3));

        // The choice is kept in the settings file and comes back.
        stop();
        start();
        QVERIFY(test::action(mainWindow, "exportScale3Action")->isChecked());
    }

    void ctrlCPutsThePictureOnTheClipboard()
    {
        start();
        writeBytes(path("Art.scr"), test::patternScreen(2));
        openThroughF3("Art.scr");
        test::action(mainWindow, "exportScale2Action")->trigger();
        QApplication::clipboard()->clear();
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(512, 384));
        QVERIFY(isScaledPicture(copied, test::child<PictureView>(mainWindow, "pictureView")->picture(), 2));
        QVERIFY(test::action(mainWindow, "colorAction")->isChecked());  // the C key's switch was not touched
    }

    void aDroppedTrdFillsTheListAndSeveralFilesAreAllListed()
    {
        start();
        writeBytes(path("game.trd"), test::trdImage({{"first", test::patternScreen(1)},
                                                     {"boot", test::Bytes(300, 1)},
                                                     {"second", test::patternScreen(2)}}));
        // What F3 shows for the disk, in a fresh program.
        openThroughF3("game.trd");
        const std::string opened = mainWindow->viewer().currentEntry();
        const QString caption = mainWindow->windowTitle();
        stop();
        start();

        drop({"game.trd"});
        QVERIFY(dialogs->errors.empty());
        const EntryList& list = program->windows.fileListWindow->entries->list();
        QCOMPARE(list.count(), 3);
        QCOMPARE(QString::fromStdString(mainWindow->viewer().currentEntry()), QString::fromStdString(opened));
        QCOMPARE(mainWindow->windowTitle(), caption);
        QVERIFY(list.contains(path("game.trd") + "/first    > 4096,6912"));
        QVERIFY(list.contains(path("game.trd") + "/second   > 11520,6912"));

        // Several files join the list; the picture shown stays.
        writeBytes(path("a.scr"), test::patternScreen(3));
        QVERIFY(!list.contains(path("a.scr")));
        writeBytes(path("disk2.trd"), test::trdImage({{"other", test::patternScreen(4)}}));
        const std::string shown = mainWindow->viewer().currentEntry();
        drop({"a.scr", "disk2.trd"});
        QCOMPARE(list.count(), 5);
        QVERIFY(list.contains(path("a.scr")));
        QVERIFY(list.contains(path("disk2.trd") + "/other    > 4096,6912"));
        QCOMPARE(mainWindow->viewer().currentEntry(), shown);
        QCOMPARE(list.get(mainWindow->viewer().currentIndex()), shown);

        // A broken disk among them is reported and adds nothing.
        writeBytes(path("broken.trd"), test::Bytes(10, 0));
        drop({"a.scr", "broken.trd"});
        QCOMPARE(dialogs->errors, std::vector<QString>{QStringLiteral("broken.trd: Read beyond end of file")});
        QCOMPARE(list.count(), 5);
    }
};

QTEST_MAIN(PictureSharingTest)
#include "test_picture_sharing.moc"

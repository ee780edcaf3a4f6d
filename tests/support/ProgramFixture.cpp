/*
 * Writes screens that hold only a paper colour, and runs the program against a fresh temporary
 * folder and fake dialogs. reset must come before start, because start puts the settings file in
 * the folder that path() reads from dir. exitAsUser queues the user's action and then enters the
 * program's own event loop, so the action runs inside that loop.
 */
#include "support/ProgramFixture.h"

#include "support/Children.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/platform/PictureView.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace pxw::test {

// Pixel bytes stay zero and each attribute byte gets paper shifted into bits 3 to 5; paper 2 gives
// 16. A size of at most kPixelBytes gives all zeros.
std::vector<std::uint8_t> paperScreen(int paper, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size, 0);
    for (std::size_t i = kPixelBytes; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(paper << 3);
    return bytes;
}

void writeScreen(const std::string& path, int paper, std::size_t size)
{
    const std::vector<std::uint8_t> bytes = paperScreen(paper, size);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ProgramFixture::reset()
{
    // The old program is destroyed while its folder still exists, so its settings save lands there
    // before the folder is replaced.
    program.reset();
    mainWindow = nullptr;
    dir = std::make_unique<QTemporaryDir>();
    dialogs.reset();  // the old fake uninstalls itself before the new one installs
    dialogs = std::make_unique<FakeDialogs>();
}

void ProgramFixture::start(const std::string& argument)
{
    program = std::make_unique<Program>(argument, path("pxw.ini"));
    mainWindow = program->mainWindow;
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow));
}

int ProgramFixture::exitAsUser(const std::function<void(MainWindow&)>& how)
{
    // The zero-delay timer fires only once run() below enters the event loop.
    QTimer::singleShot(0, mainWindow, [this, how] { how(*mainWindow); });
    // A broken exit path fails the test instead of hanging it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    const int code = program->run();
    program.reset();
    mainWindow = nullptr;
    return code;
}

std::string ProgramFixture::path(const char* name) const
{
    return dir->filePath(QString::fromLatin1(name)).toStdString();
}

const EntryList& ProgramFixture::fileList() const { return program->windows.fileListWindow->entries->list(); }

QColor ProgramFixture::shownColour() const
{
    // The centre of a 256 by 192 picture.
    return child<PictureView>(mainWindow, "pictureView")->picture().pixelColor(128, 96);
}

void ProgramFixture::openAsUser(const std::string& file)
{
    // The answer is queued before F3, so the open dialog finds it waiting.
    dialogs->openAnswers.push_back(FileDialogResult{QString::fromStdString(file), 1});
    QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F3);
}

}  // namespace pxw::test

#include "support/ProgramFixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace pxw::test {

void writeScreen(const std::string& path, int paper, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = kPixelBytes; i < size; ++i)
        bytes[i] = static_cast<char>(paper << 3);
    std::ofstream(path, std::ios::binary) << bytes;
}

void ProgramFixture::reset()
{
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

}  // namespace pxw::test

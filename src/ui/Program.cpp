#include "ui/Program.h"

#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/platform/Application.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QApplication>
#include <QGuiApplication>

namespace pxw {

Program::Program(const std::string& firstArgument, const std::string& settingsPath)
{
    // The zoom starts at 100 %; the main window's constructor sets it to 1.0
    // before its creation sequence may replace it.
    setApplicationTitle(QStringLiteral("Pixwell"));
    mainWindow = new MainWindow(firstArgument, settingsPath);
    windows.fileListWindow = new FileListWindow(mainWindow);
    windows.aboutDialog = new AboutDialog(mainWindow);
    windows.paletteDialog = new PaletteDialog(mainWindow, mainWindow);
    windows.helpWindow = new HelpWindow(mainWindow);
    windows.intervalDialog = new IntervalDialog(mainWindow->slideShowTimer(), mainWindow);
    windows.jpegQualityDialog = new JpegQualityDialog(mainWindow);
    windows.contactSheetWindow = new ContactSheetWindow(mainWindow, windows.fileListWindow);
    mainWindow->setOtherWindows(windows);
    // The file list model keeps its entries sorted from the start.
    // Closing the main window ends the event loop, leaving every other
    // window as it is: quit() would close them first, and the file list
    // window would uncheck its menu item before the settings are written.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(
        mainWindow, &MainWindow::closed, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

Program::~Program()
{
    mainWindow->setOtherWindows({});
    delete windows.contactSheetWindow;
    delete windows.jpegQualityDialog;
    delete windows.intervalDialog;
    delete windows.helpWindow;
    delete windows.paletteDialog;
    delete windows.aboutDialog;
    delete windows.fileListWindow;
    delete mainWindow;
}

int Program::run()
{
    mainWindow->show();
    return QApplication::exec();
}

}  // namespace pxw

#include "ui/Program.h"

#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/platform/Application.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/dialogs/JpegQualityDialog.h"

#include <QApplication>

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
    windows.intervalDialog = new IntervalDialog(mainWindow->slideShowTimer, mainWindow);
    windows.jpegQualityDialog = new JpegQualityDialog(mainWindow);
    mainWindow->setOtherWindows(windows);
    // The file list model keeps its entries sorted from the start.
    QObject::connect(mainWindow, &MainWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

Program::~Program()
{
    mainWindow->setOtherWindows({});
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

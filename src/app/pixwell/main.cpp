// Pixwell: a viewer for ZX Spectrum screen images.
#include "ui/Program.h"
#include "ui/platform/Application.h"
#include "ui/platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    pxw::keepQtSettingsInMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixwell"));
    // The file argument's bytes as given: Linux paths need not be valid text.
    // The settings file lies beside the executable.
    const std::string settings = (QCoreApplication::applicationDirPath() + QStringLiteral("/pxw.ini")).toStdString();
    pxw::Program program(argc > 1 ? argv[1] : "", settings);
    pxw::closeOnTerminationSignals(program.mainWindow);
    return program.run();
}

// Pixwell: a viewer for ZX Spectrum screen images.
#include "viewer/Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixwell"));
    const QStringList args = QApplication::arguments();
    pxw::Program program(args.size() > 1 ? args[1] : QString());
    return program.run();
}

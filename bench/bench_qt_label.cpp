// The floor for a Qt Widgets program's start on this platform: a bare
// window holding a label, as large as the viewer's picture.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ZX Spectrum screen"));
    label.setAlignment(Qt::AlignCenter);
    label.setFixedSize(256, 192);
    label.show();
    return QApplication::exec();
}

#include "ui/platform/Application.h"

#include <QSettings>

namespace pxw {
namespace {
QString& title()
{
    static QString t;
    return t;
}
}  // namespace

void keepQtSettingsInMemory()
{
    // A settings file under /dev/null can never be created: QSettings then
    // keeps its values in memory and reports an error nobody reads.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

QString applicationTitle() { return title(); }

void setApplicationTitle(const QString& t) { title() = t; }

QFont windowFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}

}  // namespace pxw

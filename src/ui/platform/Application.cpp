#include "ui/platform/Application.h"

namespace pxw {
namespace {
QString& title()
{
    static QString t;
    return t;
}
}  // namespace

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

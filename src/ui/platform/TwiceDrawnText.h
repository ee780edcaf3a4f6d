// Drawing a caption twice, as the shadow and link labels do: first in a
// shadow colour one pixel right and down, then in front at its place.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace pxw {

// Draws text in r twice, first in shadow one pixel right and down, then in front at its place.
inline void drawTextTwice(QPainter& p, const QRect& r, int flags, const QString& text, const QColor& shadow,
                          const QColor& front)
{
    p.setPen(shadow);
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(front);
    p.drawText(r, flags, text);
}

// The size of a caption drawn twice: one extra pixel each way for the shadow.
inline QSize twiceDrawnSize(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(text) + 1, fm.height() + 1};
}

}  // namespace pxw

// The pictures of the tool bar buttons and the application icon, drawn in code.
#pragma once

#include <QIcon>

namespace pxw {

enum class Glyph { Open, Export, Previous, Next, ZoomIn, ZoomOut };

// A 24 x 24 button picture.
QIcon toolGlyph(Glyph glyph);

// The picture of OK buttons: a green check mark, grey when disabled.
QIcon okGlyph();

// The application's icon: a small picture of the Spectrum's colour stripes.
QIcon applicationIcon();

}  // namespace pxw

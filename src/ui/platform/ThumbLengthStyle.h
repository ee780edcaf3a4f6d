// Track bars whose thumb keeps a fixed length whatever the desktop's style.
#pragma once

class QSlider;

namespace pxw {

// Makes the thumb of slider pixels long along its track, in the application's
// style otherwise. The style object belongs to the slider's parent, so create
// the slider with a parent.
void setThumbLength(QSlider* slider, int pixels);

}  // namespace pxw

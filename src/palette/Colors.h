// The Tune Palette dialog: edits the 16 palette colours.
#pragma once

#include "platform/Forms.h"

namespace pxw {

class TForm3 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

}  // namespace pxw

// The Help window: scrolls the help text.
#pragma once

#include "platform/Forms.h"

namespace pxw {

class TForm4 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

}  // namespace pxw

// The slide-show interval dialog.
#pragma once

#include "platform/Forms.h"

namespace pxw {

class TForm5 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};

}  // namespace pxw

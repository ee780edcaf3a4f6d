// The JPEG quality dialog asked before a JPEG export.
#pragma once

#include "platform/Forms.h"

namespace pxw {

class TForm6 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
};

}  // namespace pxw

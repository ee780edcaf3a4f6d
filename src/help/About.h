// The About box: names the program and its makers.
#pragma once

#include "platform/Forms.h"

namespace pxw {

class TAboutBox : public FixedDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace pxw

// The About box: names the program and its version, shows its picture, the
// makers' credit line and a mail address that opens a new message when clicked.
#pragma once

#include "ui/platform/FixedDialog.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace pxw {

class TLinkLabel;

class TAboutBox : public FixedDialog {
    Q_OBJECT
public:
    // Builds the box with all its contents; nothing in it changes afterwards.
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Credit;
    TLinkLabel* Contact;
    QLabel* Comments;
    QPushButton* OKButton;

    // Closes the box on Esc (the result is Rejected); every other key is left
    // to the focused control, so Enter and Space reach the OK button.
    void FormKeyDown(int key);

protected:
    // Lets FormKeyDown see each key first, then passes on the keys it leaves alone.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pxw

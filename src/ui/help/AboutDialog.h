// The About box: names the program and its version, shows its picture, the
// makers' credit line and a mail address that opens a new message when clicked.
#pragma once

#include "ui/platform/FixedDialog.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace pxw {

class LinkLabel;

class AboutDialog : public FixedDialog {
    Q_OBJECT
public:
    // Builds the box with all its contents; nothing in it changes afterwards.
    explicit AboutDialog(QWidget* parent = nullptr);

    QFrame* frame;
    QLabel* programIcon;
    QLabel* productName;
    QLabel* versionLabel;
    QLabel* creditLabel;
    LinkLabel* contactLabel;
    QLabel* commentsLabel;
    QPushButton* okButton;

    // Closes the box on Esc (the result is Rejected); every other key is left
    // to the focused control, so Enter and Space reach the OK button.
    void handleKey(int key);

protected:
    // Lets handleKey see each key first, then passes on the keys it leaves alone.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pxw

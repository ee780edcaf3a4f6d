// The Help window: the help text scrolls upwards, endlessly, in a black
// panel; Q, A and Z change its speed or stop it.
#pragma once

#include "ui/platform/FixedDialog.h"

#include <cstdint>

class QHideEvent;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace pxw {

class ScrollingTextPanel;

class HelpWindow : public FixedDialog {
    Q_OBJECT
public:
    // Builds the window with its text and its panel, not yet scrolling.
    explicit HelpWindow(QWidget* parent = nullptr);

    QPlainTextEdit* helpTextEdit;
    QPushButton* okButton;
    ScrollingTextPanel* textPanel = nullptr;

    // Sets up the scrolling panel once: its place, hint, speed, colours and font,
    // and the help text copied from helpTextEdit.
    void createPanel();
    // Every showing starts the text from the bottom edge.
    void startScrolling();
    // A hidden window stops scrolling and frees the panel's picture.
    void stopScrolling();
    // Esc closes; A, Q and Z make the text slower, faster, or stop and resume it.
    void handleKey(int key);

protected:
    // Centres the window on the desktop and starts the text.
    void showEvent(QShowEvent* event) override;
    // Stops the text.
    void hideEvent(QHideEvent* event) override;
    // Keys come here from the focused OK button, which has no use for them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The interval kept while the text is stopped; it lives as long as the
    // window, so a stop holds for later showings.
    std::uint32_t savedInterval_ = 0;
};

}  // namespace pxw

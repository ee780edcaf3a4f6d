// A modal dialog of fixed size, centred over the window it belongs to or on
// the screen.
#pragma once

#include <QDialog>
#include <QString>

namespace pxw {

// A modal dialog with a fixed frame: caption, font and a client area of
// width x height that the user cannot resize. It opens centred over the
// window it belongs to, or in the middle of its screen once
// setCentredOnScreen(true) is called.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(const QString& caption, int width, int height, QWidget* parent = nullptr);
    void setCentredOnScreen(bool on) { centredOnScreen_ = on; }

protected:
    void showEvent(QShowEvent* event) override;
    // Moves the dialog's frame to the centre of around (screen coordinates).
    void centreOn(const QRect& around);

private:
    bool centredOnScreen_ = false;
};

}  // namespace pxw

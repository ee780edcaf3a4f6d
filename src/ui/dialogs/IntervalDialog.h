// The slide-show interval dialog: a track bar and an edit box that both set
// the main window's slide-show timer at once (there is no Cancel).
#pragma once

#include "ui/platform/FixedDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSlider;

namespace pxw {

class Timer;

class IntervalDialog : public FixedDialog {
    Q_OBJECT
public:
    // Builds the dialog; slideShowTimer is the main window's timer that the dialog changes.
    explicit IntervalDialog(Timer* slideShowTimer, QWidget* parent = nullptr);

    QSlider* intervalSlider;
    QLabel* timeLabel;
    QLineEdit* intervalEdit;
    QLabel* msLabel;
    QPushButton* okButton;

    // Makes the track bar position (in tenths of a second) the timer interval
    // and starts a full new period, so the next picture is not due early.
    void applySliderInterval();
    // Shows the timer's current interval, because the main window may have
    // changed it since the dialog was last open.
    void showTimerInterval();
    // Keeps the typed milliseconds within 100..30000 and moves the track bar
    // to match, so the edit and the track bar never disagree for long.
    void applyTypedInterval();

protected:
    // Centres the dialog on its parent and refreshes it on every showing.
    void showEvent(QShowEvent* event) override;

private:
    Timer* slideShowTimer_;
};

}  // namespace pxw

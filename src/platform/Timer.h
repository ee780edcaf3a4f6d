// A timer in the style the windows expect: an interval and an enabled switch,
// where an interval of 0 means no ticks (a raw QTimer would fire continuously).
#pragma once

#include <QObject>
#include <QTimer>

namespace pxw {

class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(int intervalMs, QObject* parent);

    int interval() const { return interval_; }
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // True while ticks are being delivered (enabled with a positive interval).
    bool isTicking() const { return timer_.isActive(); }

signals:
    void timeout();

private:
    void apply();

    QTimer timer_;
    int interval_;
    bool enabled_ = true;
};

}  // namespace pxw

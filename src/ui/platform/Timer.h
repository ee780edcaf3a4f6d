// A timer in the style the windows expect: an unsigned interval in
// milliseconds and an enabled switch, where an interval of 0 means no ticks
// (a raw QTimer would fire continuously).
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace pxw {

class Timer : public QObject {
    Q_OBJECT
public:
    Timer(std::uint32_t intervalMs, QObject* parent);

    std::uint32_t interval() const { return interval_; }
    void setInterval(std::uint32_t ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // True while ticks are being delivered (enabled with a positive interval).
    bool isTicking() const { return timer_.isActive(); }

signals:
    void timeout();

private:
    void apply();

    QTimer timer_;
    std::uint32_t interval_;
    bool enabled_ = true;
};

}  // namespace pxw

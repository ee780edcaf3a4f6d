/*
 * Wraps a precise QTimer behind an interval and an enabled switch, forwarding its timeout; apply
 * keeps the QTimer running only while enabled with a positive interval.
 */
#include "platform/Timer.h"

namespace pxw {

TTimer::TTimer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::timeout);
    apply();
}

void TTimer::setInterval(int ms)
{
    // An unchanged value skips apply, so the running period is not restarted.
    if (ms == interval_)
        return;
    interval_ = ms;
    apply();
}

void TTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    apply();
}

void TTimer::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);  // restarts the period, as changing a timer does
    else
        timer_.stop();
}

}  // namespace pxw

#include "ui/platform/Timer.h"

#include <algorithm>
#include <limits>

namespace pxw {

Timer::Timer(std::uint32_t intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    apply();
}

void Timer::setInterval(std::uint32_t ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    apply();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    apply();
}

void Timer::apply()
{
    // Qt counts in int: longer intervals (up to 49 days) wait 24.8 days.
    constexpr std::uint32_t longest = std::numeric_limits<int>::max();
    if (enabled_ && interval_ > 0)
        timer_.start(static_cast<int>(std::min(interval_, longest)));  // restarts the period
    else
        timer_.stop();
}

}  // namespace pxw

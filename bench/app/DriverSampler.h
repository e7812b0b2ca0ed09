#pragma once

#include <ctime>

namespace ferro {

/// While it lives, a timer interrupts the calling thread again and again and notes whether the graphics driver is on
/// its stack. One at a time.
class DriverSampler {
public:
    DriverSampler();
    ~DriverSampler();

    /// Of the wall time so far, from 0 to 1.
    double GetShareOutsideDriver() const;

private:
    timer_t mTimer{};
};

}  // namespace ferro

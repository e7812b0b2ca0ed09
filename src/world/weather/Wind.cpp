/*
 * Steps a wind speed through calm, linear rise, hold and fall, with at most one change of state
 * per call. The calm and the hold share one timer, which goes back to zero when either of them
 * ends.
 */
#include "world/weather/Wind.h"

namespace ferro {

void Wind::reset() {
    state = SpeedState::Calm;
    curSpeed = passTime = 0;
}

bool Wind::Step(float deltaTime) {
    const auto hasLasted = [&](float seconds) {
        passTime += deltaTime;
        const bool isOver = passTime > seconds;
        if (isOver) passTime = 0;
        return isOver;
    };
    switch (state) {
        case SpeedState::Calm:
            if (!hasLasted(settings.intervalTime)) break;
            state = SpeedState::Add;
            return true;
        case SpeedState::Add:
            // The rise lasts about a second whatever the top speed: at 6, steps of 0.25 s add 1.5
            // each and the fourth reaches it.
            curSpeed += settings.maxSpeed * deltaTime;
            if (curSpeed < settings.maxSpeed) break;
            curSpeed = settings.maxSpeed;
            state = SpeedState::Max;
            break;
        case SpeedState::Max:
            if (hasLasted(settings.totalExistTime)) state = SpeedState::Weaken;
            break;
        case SpeedState::Weaken:
            curSpeed -= settings.maxSpeed * deltaTime * mWeakening;
            if (curSpeed >= settings.beginSpeed) break;
            curSpeed = settings.beginSpeed;
            state = SpeedState::Calm;
            break;
    }
    return false;
}

}  // namespace ferro

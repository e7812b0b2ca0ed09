#pragma once

namespace ferro {

/// A sideways speed that rests, rises in a gust, stays, and dies down again.
class Wind {
public:
    /// `weakening` is the share of the top speed that is lost in a second.
    explicit Wind(float weakening) : mWeakening(weakening) {}

    struct Settings {
        bool open = true;
        float beginSpeed = 0;
        float maxSpeed = 6;
        float intervalTime = 15;   ///< Of calm before a gust.
        float totalExistTime = 5;  ///< At top speed.
    } settings;

    float GetSpeed() const { return curSpeed; }
    void reset();
    /// True when a gust begins.
    bool Step(float deltaTime);

private:
    enum class SpeedState { Calm, Add, Max, Weaken };

    float mWeakening;
    SpeedState state = SpeedState::Calm;
    float curSpeed = 0;
    float passTime = 0;  ///< In the calm, or at top speed.
};

}  // namespace ferro

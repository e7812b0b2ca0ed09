#pragma once

#include <string>

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Signal.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class VideoPlayer;

/// How the user may end a movie early: with the back key, with that or a touch, or not at all.
enum class MovieControl { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class MovieScaling { Original = 0, Fit = 1, Crop = 2, Stretch = 3 };

/// A movie in front of everything else. It removes itself when it ends, or when it cannot be played, which is logged.
class FullScreenMovie final : public FerroBehaviour {
    FERRO_OBJECT(FullScreenMovie, FerroBehaviour);

public:
    /// Ends the one that is playing.
    static void Play(std::string path, Color background, MovieControl control, MovieScaling scaling);

private:
    void Show();
    bool IsCancelled() const;
    void OnLateFrame() override;

    Handle<VideoPlayer> mPlayer;
    MovieControl mControl = MovieControl::Full;
    MovieScaling mScaling = MovieScaling::Fit;
    bool mShown = false;
    std::vector<Subscription> mListeners;
};

}  // namespace ferro

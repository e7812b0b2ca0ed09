#pragma once

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// Builds the scene that the client boots in: "GameMain", the main camera and, in the browser variant, the first
/// screen. The boot begins in the next frame.
void BuildFirstScene();

/// The entry component, on "GameMain".
class MainStart final : public FerroBehaviour {
    FERRO_OBJECT(MainStart, FerroBehaviour);

public:
    /// Puts the client root on the main camera's object, unless it is there.
    void StartGame();

private:
    void OnStart() override { StartGame(); }
};

/// The first screen of the browser variant. On a phone it switches its object off.
class FirstScreenCtrl final : public FerroBehaviour {
    FERRO_OBJECT(FirstScreenCtrl, FerroBehaviour);

public:
    static constexpr const char* kObjectName = "FirstScreenCamera";

    static inline Handle<FirstScreenCtrl> Instance;

    /// The page is ready for the game.
    void HandleMainStart();

private:
    void OnCreate() override;
    void OnDestroy() override;

    float mStartTime = 0;
};

}  // namespace ferro

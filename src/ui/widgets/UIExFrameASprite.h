#pragma once

#include "ui/toolkit/UISprite.h"

namespace ferro {

/// A sprite that steps through a list of its atlas's sprites at a fixed interval. It plays from its creation.
class UIExFrameASprite final : public UISprite {
    FERRO_OBJECT(UIExFrameASprite, UISprite);

public:
    enum class PlayStyle { Once = 0, Loop = 1, None = 2 };

    /// Without frames: `sprite` is accepted and not used. Both give none without a parent.
    static Handle<UIExFrameASprite> Create(std::string name, Handle<GameObject> parent, std::string atlas,
                                           std::string_view sprite);
    /// With the frames "001" up to `spriteLength`.
    static Handle<UIExFrameASprite> CreateFrameEffect(std::string name, Handle<GameObject> parent, std::string atlas,
                                                      int spriteLength);

    /// The atlas lies among the frame effects. It counts only while UIHelper::UIUseAsynDecode is off.
    bool frameEffect = false;

    const std::vector<std::string>& GetFrames() const { return mSprites; }
    /// A sprite that is showing when the first one is added becomes the frame before it.
    void AddSprite(std::string name);
    /// Shows it, and makes it the first frame.
    void SetFirstFrame(std::string name);
    /// An index that is no frame changes nothing.
    void ChangeSprite(int index, std::string name);
    void RemoveSprite(std::string_view name);
    /// Also empties the list of frames.
    void Clear();

    void SetIntervalSec(float sec) { mIntervalSec = sec; }
    PlayStyle GetPlayStyle() const { return mPlayStyle; }
    /// Also resumes.
    void SetPlayStyle(PlayStyle style);
    void Play() { mStopPlaying = false; }
    void Stop() { mStopPlaying = true; }
    void ResetToBegin() { currentFrame = 0; }

    /// A size that has been set is kept when the atlas arrives.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void InitAtlas() override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void ShowNextFrame();

    std::vector<std::string> mSprites;
    PlayStyle mPlayStyle = PlayStyle::Loop;
    float mIntervalSec = 0.3333f;
    int currentFrame = 0;
    float mSecTime = 0;
    bool mStopPlaying = false;
};

}  // namespace ferro

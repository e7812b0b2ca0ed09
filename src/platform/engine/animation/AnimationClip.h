#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/KeyTrack.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

class GameObject;

/// What happens at the end of a clip. Default leaves the choice to the next in line: state, player, clip, then Once.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class BoneProperty {
    Position,
    Rotation,  ///< Keyed as quaternions.
    Scale,
    Angles,  ///< A rotation keyed as Euler angles, which may span more than half a turn.
};

/// The keys of one local property of one bone. The empty name stands for the animated object itself.
struct BoneCurve {
    std::string bone;
    BoneProperty property = BoneProperty::Position;
    KeyTrack keys;
};

/// The content of a clip, as an importer decodes it.
struct ClipData {
    static constexpr float kUsualFrameRate = 30;

    std::string name;
    std::vector<BoneCurve> curves;
    bool loop = false;
    float frameRate = kUsualFrameRate;
};

/// Keyed motion of transforms. Bones are found by name, so one clip fits every skeleton that has those names.
class AnimationClip final : public Asset {
    FERRO_OBJECT(AnimationClip, Asset);

public:
    explicit AnimationClip(ClipData data = {});

    /// In seconds.
    float GetLength() const { return mKeyedLength + mLoopFrameLength; }
    bool IsLooping() const { return mData->loop; }
    /// Marks a clip as meant for the clip player. Both players take every clip, whatever it says.
    bool IsLegacy() const { return mLegacy; }
    void SetLegacy(bool legacy) { mLegacy = legacy; }

    const std::vector<BoneCurve>& GetCurves() const { return mData->curves; }
    /// One of this clip's curves at `time`, which is clamped to the clip. A rotation comes as a quaternion.
    Vector4 Sample(const BoneCurve& curve, float time) const;
    /// Poses `root` and the bones below it at once.
    void SampleAnimation(GameObject& root, float time) const;

    /// A new clip of these frames. A loop frame is one more, which leads back to the first.
    Ref<AnimationClip> Cut(int firstFrame, int lastFrame, bool addLoopFrame) const;
    Ref<Asset> Clone() const override;

private:
    void OnDestroy() override;

    std::shared_ptr<const ClipData> mData;  ///< Shared with cuts and clones.
    float mStart = 0;
    float mKeyedLength = 0;
    float mLoopFrameLength = 0;
    bool mLegacy = false;
};

}  // namespace ferro

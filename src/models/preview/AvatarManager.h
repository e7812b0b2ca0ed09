#pragma once

#include <array>

#include "models/preview/MyAvatar.h"

namespace ferro {

/// Makes the previews of models, and gives each a spot of its own far from the scene. Main thread only.
class AvatarManager {
public:
    AvatarManager(const AvatarManager&) = delete;

    /// The shared manager, in `Immortal<std::unique_ptr<AvatarManager>>()`. Where that is emptied, the next use makes a
    /// new one, which hands out the spots from the first again.
    static AvatarManager& GetInstance();
    /// Another manager, which hands out the same spots again and is never destroyed.
    static AvatarManager& Create();
    /// Ends every preview. Those that others still hold stay ended; ending one again does no more.
    ~AvatarManager();

    /// Moves the model to the next free spot and films it there; none for a model that is not built. The size is in UI
    /// units, and `scale` says how many pixels each gets. Three times `orsize` is the camera's field of view, or half
    /// its height when it is orthographic. `useHDR` changes nothing: see MyAvatar::ReCreateHDRFullTexture.
    std::shared_ptr<MyAvatar> CreateAvatar(Handle<ModelData> entity, int width, int height, float orsize,
                                           bool use3DCamera, std::optional<bool> useHDR = {},
                                           std::optional<float> scale = {});
    /// Ignores a preview that is not this manager's.
    void DestroyAvatar(MyAvatar* avatar);
    /// Frees the spot and lets go of the preview, which may end it.
    void RemoveFromList(const MyAvatar& avatar);

private:
    static constexpr int kSlotCount = 10;
    static constexpr Vector3 firstPos{CommonConst::AvatarStartXPos, CommonConst::AvatarStartYPos, 0};
    static constexpr Vector3 deltaPos{CommonConst::AvatarDeltaPos, 0, 0};

    AvatarManager() = default;

    Vector3 GetCreatePos();
    void CheckActiveCount(const ModelData& entity) const;

    std::vector<std::shared_ptr<MyAvatar>> mAvatarList;
    std::array<bool, kSlotCount> mPositionPool{};  ///< Which spots are taken.
    int curIndex = 0;                              ///< The one handed out last.
};

}  // namespace ferro

/*
 * Hands out ten spots in a row to previews and keeps the list that holds them alive. CreateAvatar
 * finds a free spot, builds the preview there and only then marks the spot as taken. The way back
 * starts in the preview: MyAvatar::Destroy calls RemoveFromList, which frees the spot and drops
 * the list's reference. DestroyAvatar and the destructor both go through that path.
 */
#include "models/preview/AvatarManager.h"

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/SystemInfo.h"

namespace ferro {
namespace {

using Shared = Renewable<AvatarManager, std::unique_ptr<AvatarManager>>;

}  // namespace

AvatarManager& AvatarManager::GetInstance() {
    return Shared::Get([] { return std::unique_ptr<AvatarManager>(new AvatarManager); });
}

AvatarManager::~AvatarManager() {
    // Each takes itself off the list as it ends.
    for (const std::shared_ptr<MyAvatar>& avatar : std::vector(mAvatarList)) avatar->Destroy();
}

AvatarManager& AvatarManager::Create() {
    // The vector may move its pointers as it grows but not the managers they point to, so the
    // returned reference stays good.
    return *Immortal<std::vector<std::unique_ptr<AvatarManager>>>().emplace_back(new AvatarManager);
}

std::shared_ptr<MyAvatar> AvatarManager::CreateAvatar(Handle<ModelData> entity, int width, int height, float orsize,
                                                      bool use3DCamera, std::optional<bool> /*useHDR*/,
                                                      std::optional<float> scale) {
    if (!entity) return {};
    CheckActiveCount(*entity);
    if (!SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::Rgba8)) {
        BLog::LogWarningOrError(
            "AvatarManager : the Rgba8 render texture format is not supported on this platform. "
            "Not support Create Avatar.");
        return {};
    }
    // Turned away before GetCreatePos, so a model without its object uses up no spot.
    if (!entity || !entity->GetInstanceObj()) return {};

    const auto avatar = std::make_shared<MyAvatar>(*this, *entity, GetCreatePos(), width, height, orsize, use3DCamera,
                                                   scale.value_or(1));
    avatar->positionIndex = curIndex;
    mPositionPool[curIndex] = true;
    return mAvatarList.emplace_back(avatar);
}

// Only logs; the preview is made all the same. Paused previews have a disabled camera and do not
// count. The new one is not on the list yet, so reaching the maximum is already enough for the
// message.
void AvatarManager::CheckActiveCount(const ModelData& entity) const {
    if (!CommonConst::OpenMaxAvatarCheck || ClientInfo::LoginMode != 0) return;
    const auto isFilming = [](const std::shared_ptr<MyAvatar>& avatar) {
        const Handle<Camera> camera = avatar->GetAvatarCamera();
        return camera && camera->IsEnabled();
    };
    if (std::ranges::count_if(mAvatarList, isFilming) < CommonConst::MaxAvatarCount) return;
    BLog::LuaLog(BLog::kError, BLog::Format("已经超过了最大可以显示avatar的数量，请检查avatar的用法是否合理，"
                                            "建议同时最多可显示avatar数量不超过{0}个！！ 模型信息={1}",
                                            CommonConst::MaxAvatarCount, entity.GetVisualInfo()));
}

Vector3 AvatarManager::GetCreatePos() {
    int steps = 0;
    // Starts from the spot handed out last and wraps from 9 to 0. With spots 0 and 1 taken and
    // curIndex at 1, one step leads to 2. When all ten are taken, ten steps lead back to the
    // start, and that spot is given out a second time after the error.
    for (; mPositionPool[curIndex] && steps < kSlotCount; ++steps) curIndex = (curIndex + 1) % kSlotCount;
    if (steps == kSlotCount) BLog::LogError("avatar count > 10,please check avatar leak!!!");
    return firstPos + deltaPos * static_cast<float>(curIndex);
}

void AvatarManager::DestroyAvatar(MyAvatar* avatar) {
    // The pointer is compared with the list before it is used, so null or the address of a preview
    // already gone is not followed.
    if (std::ranges::count(mAvatarList, avatar, &std::shared_ptr<MyAvatar>::get) > 0) avatar->Destroy();
}

void AvatarManager::RemoveFromList(const MyAvatar& avatar) {
    const auto entry = std::ranges::find(mAvatarList, &avatar, &std::shared_ptr<MyAvatar>::get);
    if (entry == mAvatarList.end()) return;
    // Read before the erase, which may drop the last reference and with it the preview.
    mPositionPool[avatar.positionIndex] = false;
    mAvatarList.erase(entry);
}

}  // namespace ferro

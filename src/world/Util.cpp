/*
 * Bundles chores that span several subsystems into single calls: loading textures, freeing unused
 * assets, changing the resolution and running a Lua callback after a delay. The delayed call is a
 * coroutine, which needs an owner to run it.
 */
#include "world/Util.h"

#include "assets/FerroInterfaceAdapter.h"
#include "core/BLog.h"
#include "core/DataEncrypt.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/windows/GameUIManager.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

// The parameters are taken by value, so the coroutine's frame holds them through the wait;
// references would dangle once DelayRunFunction has returned.
Routine CallLater(LuaFunction callback, LuaValue argument, float seconds) {
    co_await Seconds(seconds);
    callback(argument);
}

}  // namespace

Ref<Texture2D> Util::GetPlatformBundleTexture(std::string_view path, std::string_view key) {
    const std::string file = GetReadOnlyPathForLoadFromFile(path);
    const Ref<Bundle> bundle = DataEncrypt::LoadBundleFromEncryptFile(file);
    Ref<Texture2D> texture = FerroInterfaceAdapter::Load<Texture2D>(bundle, key);
    if (!texture) BLog::LogError("Load Texture From Bundle [{0}] get null", file);
    // Reached after a failed load as well, so the bundle is handed over for unloading either way.
    DelayToUnload(bundle);
    return texture;
}

Ref<Texture2D> Util::LoadTexture2DInResource(std::string_view path) {
    Ref<Texture2D> texture = Resources::Load<Texture2D>("Texture/first_screen");
    if (!texture) {
        BLog::LogError("LoadTexture2DInResource Error with url : {0} , Error msg : {1}", path,
                       "no such built-in texture");
    }
    return texture;
}

void Util::DoUnloadUnusedAssets() {
    TerrainHelper::GetInstance().UnLoadResourceInPoolInternal(false);
    ClientRoot::DoUnloadUnusedAssets(false);
}

void Util::SetScreenResolution(int width, int height) {
    Screen::SetResolution(width, height);
    UIScrollViewSystem::ScreenSizeDirty = true;
}

void Util::DelayRunFunction(LuaFunction cb, LuaValue p, float time) {
    const Handle<GameUIManager> windows = GameUIManager::instance();
    Routine call = CallLater(std::move(cb), std::move(p), time);
    // Without a GameUIManager, ClientRoot runs the routine, so the delay also works while there is
    // no window manager.
    windows ? windows->StartRoutine(std::move(call)) : ClientRoot::StartCoroutineFunc(std::move(call));
}

}  // namespace ferro

/*
 * Builds the one resource locator and fills its hooks with defaults that work without a resource
 * manager. Managers replace hooks by assigning to them, and BindResDelegate overwrites those that
 * have a default while leaving the others as they are.
 */
#include "assets/ResCommon.h"

#include "assets/UILoader.h"
#include "core/BLog.h"
#include "core/Paths.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/render/Shader.h"

namespace ferro {
namespace {

std::string InPackage(std::string_view path) {
    return Paths::GetReadOnlyPathForLoadFromFile(path);
}

Ref<Bundle> OpenInPackage(std::string_view path) {
    const std::string file = InPackage(path);
    std::error_code unreadable;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (std::filesystem::exists(file, unreadable)) return Bundle::FromFile(file);
    BLog::LogError("[keypath] getbundleInShippedAsset: file not exist, path = {0}", file);
    return {};
}

}  // namespace

ResCommon& ResCommon::instance() {
    // Created on first use and never destroyed, so hooks can still be reached while other statics
    // are torn down.
    static ResCommon& locator = []() -> ResCommon& {
        auto& made = *new ResCommon();
        made.BindDefaults();
        return made;
    }();
    return locator;
}

void ResCommon::BindResDelegate() {
    instance().BindDefaults();
}

void ResCommon::BindDefaults() {
    getbundleInShippedAsset = OpenInPackage;
    getFilePathWithVersion = InPackage;
    // Nothing is delayed here: the bundle is unloaded within the call.
    delayToUnload = [](const Ref<Bundle>& bundle) {
        if (bundle) bundle->Unload(false);
    };
    findShader = UILoader::FindShader;

    pushLabelIntoCreateContentList = [](Handle<UILabel>) {};
    getAtlas = [](auto&&...) { return Handle<UIAtlas>(); };
    // There is nothing to wait for, so the caller is told at once that it is done.
    getAtlases = [](const std::vector<std::string>&, const voidDelegate& fun) {
        if (fun) fun();
    };
    getsprite = [](std::string_view symbol, Handle<UIAtlas>&, std::vector<std::string>& sprites, Handle<UISprite>,
                   const voidDelegate& fun) { UILoader::GetSprite(symbol, sprites, fun); };
    getIcon = [](auto&&...) {};

    getSpriteFromPool = [] { return Handle<UISprite>(); };
    getButtonFromPool = [] { return Handle<UIButton>(); };
    getLabelFromPool = [] { return Handle<UILabel>(); };
    getUITexturePool = [] { return Handle<UITexture>(); };
}

}  // namespace ferro

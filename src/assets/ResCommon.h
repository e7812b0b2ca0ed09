#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "platform/engine/render/TextureFormat.h"
#include "platform/engine/scene/Asset.h"
#include "shell/device/PlayerPrefsAdapter.h"

namespace ferro {

class Bundle;
class GameObject;
class Material;
class Shader;
class Texture2D;
class UIAtlas;
class UIButton;
class UILabel;
class UISprite;
class UITexture;

/// Says that something is done. It may be empty.
using voidDelegate = std::function<void()>;

/// The resource locator: the hooks through which widgets reach the game's managers without depending on them.
/// Until those are filled, some hold defaults that find nothing; test any other before calling it.
class ResCommon {
public:
    using IconGetter = std::function<void(Handle<UITexture> widget, std::string_view textureName, std::string_view path,
                                          voidDelegate fun, bool lossless)>;
    using KeyboardOpener = std::function<void(std::string_view nowValue, std::function<void(std::string)> onEntered)>;

    static inline const float& GlobalNowTime = ClientRoot::GlobalNowTime;
    const float& UIWebpScale = CommonConst::UIWebpScale;
    const bool& OpenScrollViewTextureAntiAliasing = CommonConst::OpenScrollViewTextureAntiAliasing;

    static ResCommon& instance();
    /// Puts the defaults back into the hooks that have one.
    static void BindResDelegate();

    // Bundles, shaders and textures.

    /// By a path below the read-only package.
    std::function<Ref<Bundle>(std::string_view path)> getbundleInShippedAsset;
    std::function<std::string(std::string_view path)> getFilePathWithVersion;
    std::function<void(Ref<Bundle> bundle)> delayToUnload;
    std::function<Ref<Shader>(std::string_view shaderName)> findShader;
    std::function<Ref<Texture2D>(std::string_view resName, int width, int height, TextureFormat format)>
        loadTextureFromBytes;
    std::function<Ref<Texture2D>(std::string_view resName)> loadTextureFromBundle;
    std::function<void(std::string_view resName, int width, int height, TextureFormat format, std::string_view texName,
                       Ref<Material> mat)>
        asyncLoadTextureFromBytes;

    // What widgets show.

    std::function<void(Handle<UISprite>)> pushSpriteIntoCreateContentList;
    std::function<void(Handle<UITexture>)> pushTextureIntoCreateContentList;
    std::function<void(Handle<UILabel>)> pushLabelIntoCreateContentList;
    std::function<Handle<UIAtlas>(Handle<GameObject> sprite, std::string_view name, voidDelegate fun, bool frameEffect)>
        getAtlas;
    std::function<void(const std::vector<std::string>& atlasList, voidDelegate fun)> getAtlases;
    std::function<void(std::string_view symbol, Handle<UIAtlas>& atlas, std::vector<std::string>& sprites,
                       Handle<UISprite> widget, voidDelegate fun)>
        getsprite;
    IconGetter getIcon;
    IconGetter getDynamic;
    std::function<bool(Handle<UISprite>)> checkDecodingAtlas;
    std::function<void(int panelIndex)> checkWindowOpen;

    // The window manager's pools.

    std::function<Handle<UISprite>()> getSpriteFromPool;
    std::function<Handle<UIButton>()> getButtonFromPool;
    std::function<Handle<UILabel>()> getLabelFromPool;
    std::function<Handle<UITexture>()> getUITexturePool;

    // The host.

    std::function<std::string(std::string_view key, std::string_view data, std::string_view lua_callback)>
        callPlatformFunc;
    std::function<std::string(bool needPCWXRes)> getResPlatform;
    bool& isWx = PlayerPrefsAdapter::isWx;
    KeyboardOpener showKeyboard;
    voidDelegate hideKeyboard;
    bool isDouYin = false;
    KeyboardOpener showDouYinKeyboard;
    voidDelegate hideDouYinKeyboard;

private:
    ResCommon() = default;

    void BindDefaults();
};

}  // namespace ferro

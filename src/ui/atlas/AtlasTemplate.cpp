/*
 * Keeps one packed texture together with the regions of its icons and the widgets that show them.
 * SetTextureByName enters a widget, and ReleaseTexture strikes out an icon with its widgets and
 * destroys the texture once no widget is left.
 */
#include "ui/atlas/AtlasTemplate.h"

#include "ui/toolkit/UITexture.h"

namespace ferro {
namespace {

void TakeTexture(Handle<UITexture> widget, const Ref<Texture>& texture) {
    // A widget that has been destroyed, or shows another picture by now, is left alone.
    if (widget && widget->GetMainTexture() == texture) widget->SetMainTexture({});
}

}  // namespace

void DismissIconUsers(IconUsers& users, std::string_view key, const Ref<Texture>& texture) {
    // The entries are struck out before any widget is touched, so code that a change of texture
    // sets off cannot disturb the walk over `users`.
    std::vector<Handle<UITexture>> dismissed;
    std::erase_if(users, [&](const auto& user) {
        if (user.second == key) dismissed.push_back(user.first);
        return user.second == key;
    });
    for (const Handle<UITexture> widget : dismissed) TakeTexture(widget, texture);
}

const Rect* AtlasTemplate::FindRegion(std::string_view key) const {
    const auto found = textureAssetMap.find(key);
    return found == textureAssetMap.end() ? nullptr : &found->second;
}

void AtlasTemplate::SetTextureByName(UITexture& uiTexture, std::string key) {
    uiTextureMap[uiTexture] = std::move(key);
    // Also when it has the texture, since its region changes.
    uiTexture.SetTexture(atlasTexture);
}

void AtlasTemplate::ReleaseTexture(const std::string& key) {
    DismissIconUsers(uiTextureMap, key, atlasTexture);
    textureAssetMap.erase(key);
    if (uiTextureMap.empty()) Destory();
}

void AtlasTemplate::Destory() {
    // The map is emptied before the widgets change, so a second call finds no widgets and an empty
    // texture reference.
    for (const auto& [widget, key] : std::exchange(uiTextureMap, {})) TakeTexture(widget, atlasTexture);
    textureAssetMap.clear();
    Destroy(std::exchange(atlasTexture, {}));
}

}  // namespace ferro

/*
 * Binds the sprite and texture widgets, the atlas type and the UIResourceManager to Lua. UISprite
 * and UITexture both build on UIBasicSprite, which registers the fill and flip properties they
 * share, and UIExFrameASprite builds on UISprite in turn. UISprite and UITexture publish several
 * Create functions under one script name, and the kCreate helper picks out each C++ overload by
 * its parameter types.
 */
#include "script_api/ui/SpriteWraps.h"

#include "platform/binding/Class.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UITexture.h"
#include "ui/widgets/ScrollUVHelper.h"
#include "ui/widgets/UIExFrameASprite.h"

namespace ferro {
namespace {

using Parent = Handle<GameObject>;

// Selects one overload of Widget::Create by initialising a function pointer of its exact type. For
// example, kCreate<UISprite, std::string, Parent> points at the Create that takes a std::string
// and a Handle<GameObject> and returns a Handle<UISprite>. The types must match exactly: if that
// Create took a const std::string& instead, this would no longer compile. Being constexpr, the
// pointer can serve as a template argument to Overloads.
template <class Widget, class... Parameters>
constexpr Handle<Widget> (*kCreate)(Parameters...) = &Widget::Create;

}  // namespace

// All four properties go through accessors, so a script's write runs the sprite's setter.
void UIBasicSpriteWrap::Register(LuaState& lua) {
    Class<UIBasicSprite, UIWidget>(lua, "UIBasicSprite")
        .Variable<&UIBasicSprite::GetSpriteType, &UIBasicSprite::SetSpriteType>("type")
        .Variable<&UIBasicSprite::GetFlip, &UIBasicSprite::SetFlip>("flip")
        .Variable<&UIBasicSprite::GetFillDirection, &UIBasicSprite::SetFillDirection>("fillDirection")
        .Variable<&UIBasicSprite::GetFillAmount, &UIBasicSprite::SetFillAmount>("fillAmount");
}

// The Create forms take one, two and four arguments, so the argument count tells them apart. In
// the longer forms a string comes before the parent, the reverse of UILabel's Create.
void UISpriteWrap::Register(LuaState& lua) {
    Class<UISprite, UIBasicSprite>(lua, "UISprite")
        .Function<&UISprite::MakePixelPerfect>("MakePixelPerfect")
        .Overloads<kCreate<UISprite, Parent>, kCreate<UISprite, std::string, Parent>,
                   kCreate<UISprite, std::string, Parent, std::string, std::string>>("Create")
        .Variable<&UISprite::resLoadCallback>("resLoadCallback")
        .Variable<&UISprite::PerfectAfterLoad>("PerfectAfterLoad")
        .Variable<&UISprite::ignoreBatch>("ignoreBatch")
        .Variable<&UISprite::GetGray, &UISprite::SetGray>("Gray")
        .Variable<&UISprite::GetAtlasName, &UISprite::SetAtlasName>("AtlasName")
        .Variable<&UISprite::GetSpriteName, &UISprite::SetSpriteName>("spriteName");
}

// The Create forms take one, three and five arguments; the longest is the middle one with two ints
// added at the end. lossless is a plain field, while the texture name, path and main texture each
// go through a setter.
void UITextureWrap::Register(LuaState& lua) {
    Class<UITexture, UIBasicSprite>(lua, "UITexture")
        .Overloads<kCreate<UITexture, Parent>, kCreate<UITexture, std::string, Parent, std::string>,
                   kCreate<UITexture, std::string, Parent, std::string, int, int>>("Create")
        .Function<&UITexture::ChangeSprite>("ChangeSprite")
        .Function<&UITexture::SetSize>("SetSize")
        .Variable<&UITexture::lossless>("lossless")
        .Variable<&UITexture::GetTextureName, &UITexture::SetTextureName>("TextureName")
        .Variable<&UITexture::GetTexturePath, &UITexture::SetTexturePath>("TexturePath")
        .Variable<&UITexture::GetGray, &UITexture::SetGray>("Gray")
        .Variable<&UITexture::GetMainTexture, &UITexture::SetMainTexture>("mainTexture")
        .Variable<&UITexture::GetBorder, &UITexture::SetBorder>("border")
        .Variable<&UITexture::GetUvRect, &UITexture::SetUvRect>("uvRect");
}

void UIAtlasWrap::Register(LuaState& lua) {
    Class<UIAtlas, FerroBehaviour>(lua, "UIAtlas").DelegateConstructor("delGetSpriteAtlasMap");
}

// Create is bound by its bare address and so has to remain a single function, unlike UISprite's.
// The names width and height are also registered on UIWidget; the entries here use the accessors
// found through UIExFrameASprite.
void UIExFrameASpriteWrap::Register(LuaState& lua) {
    Class<UIExFrameASprite, UISprite>(lua, "UIExFrameASprite")
        .Function<&UIExFrameASprite::CreateFrameEffect>("CreateFrameEffect")
        .Function<&UIExFrameASprite::Create>("Create")
        .Function<&UIExFrameASprite::Clear>("Clear")
        .Function<&UIExFrameASprite::AddSprite>("AddSprite")
        .Function<&UIExFrameASprite::SetIntervalSec>("SetIntervalSec")
        .Variable<&UIExFrameASprite::GetPlayStyle, &UIExFrameASprite::SetPlayStyle>("playStyle")
        .Variable<&UIExFrameASprite::GetWidth, &UIExFrameASprite::SetWidth>("width")
        .Variable<&UIExFrameASprite::GetHeight, &UIExFrameASprite::SetHeight>("height");
}

// The two speeds are plain fields, so a script can change one without touching the other.
void ScrollUVHelperWrap::Register(LuaState& lua) {
    Class<ScrollUVHelper, FerroBehaviour>(lua, "ScrollUVHelper")
        .Variable<&ScrollUVHelper::speedX>("speedX")
        .Variable<&ScrollUVHelper::speedY>("speedY");
}

// The ResCacheTime property is backed by GetCommonCacheTime and SetCommonCacheTime, not by the
// SetResCacheTime function registered beside it. Scripts can read instance but cannot replace it.
void UIResourceManagerWrap::Register(LuaState& lua) {
    Class<UIResourceManager, FerroBehaviour>(lua, "UIResourceManager")
        .Function<&UIResourceManager::GetSpritesInAtlas>("GetSpritesInAtlas")
        .Function<&UIResourceManager::LoadPrefab>("LoadPrefab")
        .Function<&UIResourceManager::PreLoadDefaultAtlas>("PreLoadDefaultAtlas")
        .Function<&UIResourceManager::PreloadDefaultIcon>("PreloadDefaultIcon")
        .Function<&UIResourceManager::SetResCacheTime>("SetResCacheTime")
        .Function<&UIResourceManager::PreLoadAtlas>("PreLoadAtlas")
        .Function<&UIResourceManager::PreLoadRes>("PreLoadRes")
        .Variable<&UIResourceManager::MinResCacheTime>("MinResCacheTime")
        .Variable<&UIResourceManager::IconCacheTime>("IconCacheTime")
        .Variable<&UIResourceManager::GetCommonCacheTime, &UIResourceManager::SetCommonCacheTime>("ResCacheTime")
        .ReadOnly<&UIResourceManager::instance>("instance");
}

}  // namespace ferro

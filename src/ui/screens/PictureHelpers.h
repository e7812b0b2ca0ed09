#pragma once

#include <optional>

#include "platform/binding/LuaValue.h"

namespace ferro {

class GameObject;
class UISprite;

/// A base of `Util`: sprites by their name, and videos in a widget. Main thread only.
struct PictureHelpers {
    /// The sprite on the object that GetChild finds; the second adds one if that has none.
    static Handle<UISprite> GetChildUISprite(GameObject* go, std::string_view name);
    static Handle<UISprite> AddSlicedSpriteComponent(GameObject* go, std::string_view name);

    /// Makes a texture widget under `parent` for the video of that name or resource path, which is first unpacked into
    /// the writable area. Once it is prepared, `playcb` gets the widget and the player, and may start it. The other
    /// two callbacks are for a mini-game host.
    static void LoadVideo(std::string video, Handle<GameObject> parent, LuaFunction playcb,
                          std::optional<LuaFunction> endcb = {}, std::optional<LuaFunction> errcb = {});
};

}  // namespace ferro

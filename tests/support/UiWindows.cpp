/*
 * Sets up and takes down the window manager for a UI test. The constructor keeps the scripts'
 * `ConfigTable` in the Lua registry, then puts its own in place and creates the manager, in the
 * order in which the class declares its members; two frame phases then tick the manager. Scripts
 * answer a test through the global table `heard`, which `note` fills and Heard empties.
 */
#include "support/UiWindows.h"

#include <lua.hpp>

#include "core/ClientInfo.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/FrameLoop.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

// The configuration that the scripts had before, kept in the registry.
int KeepConfiguration() {
    // luaL_ref pops the value. Where no `ConfigTable` was set it keeps nil, which the destructor
    // sets again.
    lua_State* L = LuaScriptMgr::GetState();
    lua_getglobal(L, "ConfigTable");
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

GameUIManager& CreateWindowManager(int width, int height) {
    CommonConst::initLayers();
    ClientInfo::IsHorizontal = true;
    Screen::SetResolution(width, height);
    // Doubled braces are fmt's escapes: 128 by 64 gives `{GameView = {width = 128, height = 64}}`.
    LuaScriptMgr::DoString(fmt::format("ConfigTable = {{GameView = {{width = {}, height = {}}}}}", width, height));
    GameUIManager::CreateInstance();
    return *GameUIManager::instance();
}

}  // namespace

UiWindows::UiWindows(int width, int height)
    : mKeptConfiguration(KeepConfiguration()), windows(CreateWindowManager(width, height)) {
    // `note` stores text because table.concat refuses nil and booleans.
    RunScript("heard = {} function note(value) table.insert(heard, tostring(value)) end");
    mTicks = {FrameLoop::At(Phase::Input).Subscribe([this] { windows.OnUpdate(); }),
              FrameLoop::At(Phase::Particles).Subscribe([this] { windows.OnLateUpdate(); })};
}

UiWindows::~UiWindows() {
    lua_State* L = LuaScriptMgr::GetState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, mKeptConfiguration);
    lua_setglobal(L, "ConfigTable");
    luaL_unref(L, LUA_REGISTRYINDEX, mKeptConfiguration);
    RunScript("heard = nil note = nil");
}

void UiWindows::AddLayout(std::string_view name, std::string_view children) {
    AddBundle(fmt::format("gui/UI/{}.ferro3d", name),
              {{fmt::format("{}.template.json", name),
                fmt::format(R"({{"components": [{{"type": "UIPanel", "depth": 10}}], "children": [{}]}})", children)}});
}

std::string UiWindows::SpriteNode(std::string_view atlas, std::string_view sprite, int x, int side) {
    return fmt::format(R"({{"name": "{1}", "layer": "UI", "position": [{2}, 0, 0], "components": [
        {{"type": "UISprite", "atlasName": "{0}", "spriteName": "{1}", "width": {3}, "height": {3}}}]}})",
                       atlas, sprite, x, side);
}

std::string UiWindows::RunScript(std::string_view source) {
    const LuaScriptMgr::Results results = LuaScriptMgr::DoString(source);
    return results && !results->empty() ? results->front().ToString() : "";
}

std::string UiWindows::Heard() {
    // The table is replaced as it is read, so a second call in a row gives an empty text.
    return RunScript("local all = table.concat(heard, ' ') heard = {} return all");
}

Color UiWindows::PixelAt(int x, int y) {
    // The root's origin is the screen's centre: on 128 by 64, the point (0, 0) reads the pixel
    // (64, 32).
    return ScreenPixel(Screen::GetWidth() / 2 + x, Screen::GetHeight() / 2 + y);
}

}  // namespace ferro

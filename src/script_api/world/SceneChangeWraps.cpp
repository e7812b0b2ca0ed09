/*
 * Registers scene switching, terrain loading and the 2D effect manager with Lua. SceneLoadHelper
 * is reached through its read-only "Instance", the other two through GetInstance. Where a C++
 * class has two ways to do one thing, both are registered under a single script name as overloads.
 * ChangeSceneBriefly exists for that purpose: it adapts a short argument list to the full
 * ChangeScene.
 */
#include "script_api/world/SceneChangeWraps.h"

#include "platform/binding/Class.h"
#include "world/map2d/Scene2DEffectManager.h"
#include "world/switch/SceneLoadHelper.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

// The short form takes the map's name for its data too.
void ChangeSceneBriefly(TerrainHelper& self, const std::string& mapName, std::string_view /*dataName*/,
                        bool noNeedHeightInfo, LuaFunction onConfig) {
    // The script's second string is accepted but not used: a call with "a" and "b" passes "a"
    // twice. It has to stay in the signature so that scripts which pass it still match this form.
    // onConfig goes in the fifth place, and the empty values fill the fourth, sixth and seventh.
    self.ChangeScene(mapName, mapName, noNeedHeightInfo, {}, std::move(onConfig), {}, {});
}

}  // namespace

// Scripts may replace the current scene's data and component, but can only read whether a switch
// is running.
void SceneLoadHelperWrap::Register(LuaState& lua) {
    Class<SceneLoadHelper>(lua, "SceneLoadHelper")
        .Function<&SceneLoadHelper::SwitchScene>("SwitchScene")
        .Function<&SceneLoadHelper::GetTaskStateByIndex>("GetTaskStateByIndex")
        .ReadOnly<&SceneLoadHelper::Instance>("Instance")
        .Variable<&SceneLoadHelper::CurrentSceneData>("CurrentSceneData")
        .Variable<&SceneLoadHelper::CurrentSceneComponent>("CurrentSceneComponent")
        .ReadOnly<&SceneLoadHelper::IsSceneSwitching>("IsSceneSwitching");
}

// "ChangeScene" takes the short form with four arguments or the full member with seven.
// "LoadTerrainTile" likewise covers both LoadTerrainTile and LoadTerrainTiles, so the plural name
// is not known to scripts. There is no constructor entry, and scripts get the object from
// GetInstance.
void TerrainHelperWrap::Register(LuaState& lua) {
    Class<TerrainHelper, FerroBehaviour>(lua, "TerrainHelper")
        .Function<&TerrainHelper::GetInstance>("GetInstance")
        .Function<&TerrainHelper::SetIs2DMap>("SetIs2DMap")
        .Function<&TerrainHelper::RegisterUnLoadResCompleteCallBack>("RegisterUnLoadResCompleteCallBack")
        .Function<&TerrainHelper::UnLoadResourceInPool>("UnLoadResourceInPool")
        .Function<&TerrainHelper::LoadLoadingScene>("LoadLoadingScene")
        .Overloads<&ChangeSceneBriefly, &TerrainHelper::ChangeScene>("ChangeScene")
        .Function<&TerrainHelper::AddSceneResInfo>("AddSceneResInfo")
        .Function<&TerrainHelper::AddPriorResInfo>("AddPriorResInfo")
        .Function<&TerrainHelper::StartDownloadResSilence>("StartDownloadResSilence")
        .Function<&TerrainHelper::GetNowPosHeight>("GetNowPosHeight")
        .Overloads<&TerrainHelper::LoadTerrainTile, &TerrainHelper::LoadTerrainTiles>("LoadTerrainTile")
        .Function<&TerrainHelper::SetISplitImage>("SetISplitImage")
        .Function<&TerrainHelper::UnloadTerrainTile>("UnloadTerrainTile")
        .Function<&TerrainHelper::UnloadPreScene>("UnloadPreScene")
        .Function<&TerrainHelper::LoadComponentAsync>("LoadComponentAsync")
        .Function<&TerrainHelper::CreateBackgroundObj>("CreateBackgroundObj")
        .Function<&TerrainHelper::SetBackgroundSpeed>("SetBackgroundSpeed")
        .Function<&TerrainHelper::SetBackgroundImage>("SetBackgroundImage")
        .Function<&TerrainHelper::RemoveBackgroundObj>("RemoveBackgroundObj")
        .Function<&TerrainHelper::ObjShowForSeconds>("ObjShowForSeconds")
        .Function<&TerrainHelper::CreateMinimapGround>("CreateMinimapGround")
        .Function<&TerrainHelper::SetTileSize>("SetTileSize")
        .Variable<&TerrainHelper::checkType>("checkType");
}

void Scene2DEffectManagerWrap::Register(LuaState& lua) {
    Class<Scene2DEffectManager>(lua, "Scene2DEffectManager")
        .Function<&Scene2DEffectManager::GetInstance>("GetInstance")
        .New();
}

}  // namespace ferro

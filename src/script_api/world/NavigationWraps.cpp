/*
 * Registers path finding, area-of-interest tracking and their small data types with Lua. Scripts
 * get the map and the tracker through GetInstance and then call the queries or register callbacks
 * on them. AStarPoint and FWMovement carry the data, with fields that scripts can read and write.
 */
#include "script_api/world/NavigationWraps.h"

#include "platform/binding/Class.h"
#include "world/aoi/Aoi.h"
#include "world/nav/FWMovement.h"
#include "world/nav/MapInstance.h"

namespace ferro {
namespace {

// Serves as the script's constructor for AStarPoint: arguments 3 and 7 are passed to the point in
// that order, x first. Both are whole numbers of 32 bits.
AStarPoint NewPoint(int32_t x, int32_t y) {
    return {x, y};
}

}  // namespace

// "IsBlock" joins two C++ members, IsBlock and IsBlockAt, under one script name, and the arguments
// decide which of them runs. The names that start with a small letter, such as "getPath", are
// spelled as scripts must call them, since Lua tells case apart.
void MapInstanceWrap::Register(LuaState& lua) {
    Class<MapInstance>(lua, "MapInstance")
        .Function<&MapInstance::GetInstance>("GetInstance")
        .Function<&MapInstance::InitSceneJumps>("InitSceneJumps")
        .Function<&MapInstance::FindPathListAsync>("FindPathListAsync")
        .Function<&MapInstance::SetMaxMapSize>("SetMaxMapSize")
        .Function<&MapInstance::GetAreaNoOfPosition>("GetAreaNoOfPosition")
        .Function<&MapInstance::FindWay>("FindWay")
        .Function<&MapInstance::IsStraightLine>("IsStraightLine")
        .Function<&MapInstance::FindStraightEnd>("FindStraightEnd")
        .Function<&MapInstance::getPath>("getPath")
        .Overloads<&MapInstance::IsBlock, &MapInstance::IsBlockAt>("IsBlock")
        .Function<&MapInstance::IsSafeArea>("IsSafeArea")
        .Function<&MapInstance::IsJumpArea>("IsJumpArea")
        .Function<&MapInstance::IsFlyArea>("IsFlyArea")
        .Function<&MapInstance::IsShadowArea>("IsShadowArea")
        .Function<&MapInstance::IsSpecialArea>("IsSpecialArea")
        .Function<&MapInstance::getPathLength>("getPathLength")
        .New();
}

void AoiWrap::Register(LuaState& lua) {
    Class<Aoi>(lua, "Aoi")
        .Function<&Aoi::GetInstance>("GetInstance")
        .Function<&Aoi::SetEnable>("SetEnable")
        .Function<&Aoi::SetRadis>("SetRadis")
        .Function<&Aoi::ClearAll>("ClearAll")
        .Function<&Aoi::AddEntity>("AddEntity")
        .Function<&Aoi::RegisterEnterCallBack>("RegisterEnterCallBack")
        .Function<&Aoi::RegisterLeaveCallBack>("RegisterLeaveCallBack")
        .Function<&Aoi::EntityUpdate>("EntityUpdate")
        .New();
}

// Registered with ValueType as its base, unlike the other classes here. New is given NewPoint, so
// a point is built from its two coordinates.
void AStarPointWrap::Register(LuaState& lua) {
    Class<AStarPoint, ValueType>(lua, "AStarPoint")
        .New<&NewPoint>()
        .Variable<&AStarPoint::x>("x")
        .Variable<&AStarPoint::y>("y");
}

// "__tostring" is the name of Lua's own metamethod for turning a value into text, so the entry
// must keep this exact spelling for tostring to find it.
void FWMovementWrap::Register(LuaState& lua) {
    Class<FWMovement>(lua, "FWMovement")
        .New()
        .Function<&FWMovement::ToString>("__tostring")
        .Variable<&FWMovement::start_point>("start_point")
        .Variable<&FWMovement::end_point>("end_point")
        .Variable<&FWMovement::type>("type")
        .Variable<&FWMovement::way_config>("way_config");
}

}  // namespace ferro

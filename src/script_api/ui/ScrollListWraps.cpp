/*
 * Exposes the scrolling list UIScrollViewSystem to Lua. Most of its members are bound directly,
 * while MoveTo, MoveToMin and MoveToMax pass through adapters that turn an optional flag into a
 * plain bool before calling the list. The adapters come first because Register takes their
 * addresses.
 */
#include "script_api/ui/ScrollListWraps.h"

#include "platform/binding/Class.h"
#include "ui/scroll/UIScrollViewSystem.h"

namespace ferro {
namespace {

using List = UIScrollViewSystem;

// A function pointer carries no C++ default arguments, so the default for force is applied here:
// index 5 with no flag becomes list.MoveTo(5, false). The index is passed on unchanged.
void MoveTo(List& list, int index, std::optional<bool> force) {
    list.MoveTo(index, force.value_or(false));
}

// One body serves both ends of the list. The member to call is a template argument, so
// MoveToEnd<&List::MoveToMin> is an ordinary function that can be bound like any other. Move has
// to be a void member function taking one bool.
template <void (List::*Move)(bool)>
void MoveToEnd(List& list, std::optional<bool> force) {
    (list.*Move)(force.value_or(false));
}

}  // namespace

// List is shorthand inside this source; scripts see the name given in the string. Writing
// CellCount or depth calls a setter, while fields such as autoDock are stored directly.
void UIScrollViewSystemWrap::Register(LuaState& lua) {
    Class<List, FerroBehaviour>(lua, "UIScrollViewSystem")
        .Function<&List::PreloadFreeNodes>("PreloadFreeNodes")
        .Function<&List::SetClipMoveCallBack>("SetClipMoveCallBack")
        .Function<&List::SetMoveStopCallBack>("SetMoveStopCallBack")
        .Function<&List::SetOnReleaseCallBack>("SetOnReleaseCallBack")
        .Function<&List::ScrollNext>("ScrollNext")
        .Function<&List::ScrollDistance>("ScrollDistance")
        .Function<&List::ScrollPrevious>("ScrollPrevious")
        .Function<&MoveToEnd<&List::MoveToMin>>("MoveToMin")
        .Function<&List::ForceToStop>("ForceToStop")
        .Function<&List::SetCellHeight>("SetCellHeight")
        .Function<&MoveToEnd<&List::MoveToMax>>("MoveToMax")
        .Function<&MoveTo>("MoveTo")
        .Function<&List::GetFirstCellIndex>("GetFirstCellIndex")
        .Function<&List::Create>("Create")
        .Function<&List::ResetCellNum>("ResetCellNum")
        .Function<&List::UpdateAll>("UpdateAll")
        .Function<&List::UpdateCellIndex>("UpdateCellIndex")
        .Function<&List::OpenBorderTransparent>("OpenBorderTransparent")
        .Variable<&List::checkType>("checkType")
        .Variable<&List::pageInRange>("pageInRange")
        .Variable<&List::pageOutRange>("pageOutRange")
        .Variable<&List::autoDock>("autoDock")
        .Variable<&List::forceShowVisibleCell>("forceShowVisibleCell")
        .Variable<&List::needPreLoadCell>("needPreLoadCell")
        .Variable<&List::movementType>("movementType")
        .Variable<&List::GetDepth, &List::SetDepth>("depth")
        .Variable<&List::GetCellCount, &List::SetCellCount>("CellCount")
        .Variable<&List::rtCacheEnabled>("rtCacheEnabled")
        .Variable<&List::GetRtCacheBackoffSectionNum, &List::SetRtCacheBackoffSectionNum>("rtCacheBackoffSectionNum")
        .Variable<&List::GetRtCacheBackoffTime, &List::SetRtCacheBackoffTime>("rtCacheBackoffTime")
        .Variable<&List::GetRtCacheFirstDelay, &List::SetRtCacheFirstDelay>("rtCacheFirstDelay");
}

}  // namespace ferro

/*
 * Makes the interactive UI controls usable from Lua, together with the classes that deliver touch,
 * click and drag events. Each Register binds one class and names its base as the second template
 * argument where it has one, so a derived control lists just what it adds. Scripts work with a
 * control by calling functions, by writing fields directly, or through getter and setter pairs
 * that look like fields to them. Events come back through callback fields and Bind functions. The
 * Register functions do not call each other and share nothing but the LuaState they are given.
 */
#include "script_api/ui/ControlWraps.h"

#include "platform/binding/Class.h"
#include "ui/controls/UIAnchor.h"
#include "ui/controls/UIButtonScale.h"
#include "ui/controls/UIDragObject.h"
#include "ui/controls/UIDragScrollView.h"
#include "ui/controls/UIGrid.h"
#include "ui/controls/UIPopupList.h"
#include "ui/controls/UIScrollView.h"
#include "ui/controls/UISlider.h"
#include "ui/controls/UIToggle.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/widgets/InputEventManager.h"
#include "ui/widgets/UIButton.h"

namespace ferro {

// Both entries are data members bound without accessors, so an assignment from a script runs no
// UICamera code.
void UICameraWrap::Register(LuaState& lua) {
    Class<UICamera, FerroBehaviour>(lua, "UICamera")
        .Variable<&UICamera::TouchCallback>("TouchCallback")
        .Variable<&UICamera::debug>("debug");
}

// Each kind of event has its own handler field, so setting on_drag leaves on_dragStart and
// on_dragEnd as they were. The names keep the on_ prefix, while InputEventManager uses the onClick
// style; Lua names are case-sensitive, so the two spellings are not interchangeable.
void UIEventListenerWrap::Register(LuaState& lua) {
    Class<UIEventListener, FerroBehaviour>(lua, "UIEventListener")
        .Function<&UIEventListener::Get>("Get")
        .Function<&UIEventListener::Clear>("Clear")
        .Variable<&UIEventListener::on_click>("on_click")
        .Variable<&UIEventListener::on_press>("on_press")
        .Variable<&UIEventListener::on_dragStart>("on_dragStart")
        .Variable<&UIEventListener::on_drag>("on_drag")
        .Variable<&UIEventListener::on_dragEnd>("on_dragEnd")
        .Variable<&UIEventListener::on_longPress>("on_longPress");
}

// No base class is named here, unlike for UICamera and UIEventListener, and scripts are given both
// GetInstance and a constructor. Handlers are plain fields, so assigning a new one replaces the
// old.
void InputEventManagerWrap::Register(LuaState& lua) {
    Class<InputEventManager>(lua, "InputEventManager")
        .Function<&InputEventManager::GetInstance>("GetInstance")
        .Function<&InputEventManager::getTouchPos>("getTouchPos")
        .Function<&InputEventManager::RegisterKeyDownBind>("RegisterKeyDownBind")
        .Function<&InputEventManager::GetHitTerrianPos>("GetHitTerrianPos")
        .Function<&InputEventManager::IsCanReach>("IsCanReach")
        .New()
        .Variable<&InputEventManager::onClick>("onClick")
        .Variable<&InputEventManager::onPress>("onPress")
        .Variable<&InputEventManager::onRelease>("onRelease")
        .Variable<&InputEventManager::onDrag>("onDrag")
        .Variable<&InputEventManager::onDragStart>("onDragStart")
        .Variable<&InputEventManager::onDragEnd>("onDragEnd")
        .Variable<&InputEventManager::onSlide>("onSlide")
        .Variable<&InputEventManager::onScroll>("onScroll");
}

// CreateBare and Create are separate C++ functions that share the script name "Create"; the
// arguments of the call decide which one runs. Scripts have no entry called CreateBare.
void UIButtonWrap::Register(LuaState& lua) {
    // BindClickEvent is registered twice: as a function, and as the setter of the ClickEvent
    // property. Assigning ClickEvent therefore runs the same code as calling BindClickEvent, and a
    // change to that function alters both routes.
    Class<UIButton, UIWidgetContainer>(lua, "UIButton")
        .Function<&UIButton::ClearAllEvent>("ClearAllEvent")
        .Function<&UIButton::EnableScale>("EnableScale")
        .Function<&UIButton::DisableScale>("DisableScale")
        .Function<&UIButton::BindClickEvent>("BindClickEvent")
        .Function<&UIButton::BindPressEvent>("BindPressEvent")
        .Function<&UIButton::BindPlaySoundEvent>("BindPlaySoundEvent")
        .Function<&UIButton::BindReleaseEvent>("BindReleaseEvent")
        .Overloads<&UIButton::CreateBare, &UIButton::Create>("Create")
        .Variable<&UIButton::onPlayDefaultSound>("onPlayDefaultSound")
        .Variable<&UIButton::GetSprite, &UIButton::SetSprite>("sprite")
        .Variable<&UIButton::GetAtlasName, &UIButton::SetAtlasName>("atlasName")
        .Variable<&UIButton::GetClickEvent, &UIButton::BindClickEvent>("ClickEvent")
        .Variable<&UIButton::GetLabel, &UIButton::SetLabel>("label")
        .Variable<&UIButton::GetDepth, &UIButton::SetDepth>("depth")
        .Variable<&UIButton::GetIsEnabled, &UIButton::SetIsEnabled>("isEnabled")
        .Variable<&UIButton::GetNormalSprite, &UIButton::SetNormalSprite>("normalSprite");
}

// Adds no members of its own; the entry gives scripts the type name and its link to UIButton,
// where the members are registered.
void ExUIButtonWrap::Register(LuaState& lua) {
    Class<ExUIButton, UIButton>(lua, "ExUIButton");
}

void UIButtonScaleWrap::Register(LuaState& lua) {
    Class<UIButtonScale, FerroBehaviour>(lua, "UIButtonScale")
        .Variable<&UIButtonScale::hover>("hover")
        .Variable<&UIButtonScale::pressed>("pressed");
}

void UIAnchorWrap::Register(LuaState& lua) {
    Class<UIAnchor, FerroBehaviour>(lua, "UIAnchor");
}

// The properties bound here also serve UISlider and UIScrollBar, which register no members
// themselves, so renaming or removing one affects scripts that use any of the three. OnValueChange
// is registered as a function, whereas UIToggle's onValueChange is a field: scripts call the first
// and assign the second.
void UIProgressBarWrap::Register(LuaState& lua) {
    // DelegateConstructor takes just a name and no member pointer, so the compiler cannot check
    // that string against the C++ class.
    Class<UIProgressBar, UIWidgetContainer>(lua, "UIProgressBar")
        .Function<&UIProgressBar::OnValueChange>("OnValueChange")
        .DelegateConstructor("OnDragFinished")
        .Variable<&UIProgressBar::GetThumb, &UIProgressBar::SetThumb>("thumb")
        .Variable<&UIProgressBar::GetForegroundWidget, &UIProgressBar::SetForegroundWidget>("foregroundWidget")
        .Variable<&UIProgressBar::GetBackgroundWidget, &UIProgressBar::SetBackgroundWidget>("backgroundWidget")
        .Variable<&UIProgressBar::GetFillDirection, &UIProgressBar::SetFillDirection>("fillDirection")
        .Variable<&UIProgressBar::GetValue, &UIProgressBar::SetValue>("value");
}

void UISliderWrap::Register(LuaState& lua) {
    Class<UISlider, UIProgressBar>(lua, "UISlider");
}

// The chain runs from UIScrollBar to UISlider to UIProgressBar, so the value property of a scroll
// bar is the one registered two levels up.
void UIScrollBarWrap::Register(LuaState& lua) {
    Class<UIScrollBar, UISlider>(lua, "UIScrollBar");
}

// Writing value goes through SetValue, while onValueChange is stored directly as a field.
void UIToggleWrap::Register(LuaState& lua) {
    Class<UIToggle, UIWidgetContainer>(lua, "UIToggle")
        .DelegateConstructor("Validate")
        .Variable<&UIToggle::onValueChange>("onValueChange")
        .Variable<&UIToggle::GetValue, &UIToggle::SetValue>("value");
}

// arrangement and cellHeight are bound as fields, so writing them runs no UIGrid code at that
// moment.
void UIGridWrap::Register(LuaState& lua) {
    Class<UIGrid, UIWidgetContainer>(lua, "UIGrid")
        .Function<&UIGrid::BindOnRepositionEvent>("BindOnRepositionEvent")
        .Function<&UIGrid::UnBindOnRepositionEvent>("UnBindOnRepositionEvent")
        .DelegateConstructor("OnReposition")
        .Variable<&UIGrid::arrangement>("arrangement")
        .Variable<&UIGrid::cellHeight>("cellHeight");
}

// The change handler is a single field here, not a Bind and UnBind pair as on UIGrid.
void UIPopupListWrap::Register(LuaState& lua) {
    Class<UIPopupList, UIWidgetContainer>(lua, "UIPopupList")
        .Function<&UIPopupList::Clear>("Clear")
        .Function<&UIPopupList::AddItem>("AddItem")
        .Function<&UIPopupList::Close>("Close")
        .Variable<&UIPopupList::onChangeCallBack>("onChangeCallBack")
        .Variable<&UIPopupList::GetValue, &UIPopupList::SetValue>("value");
}

void UIScrollViewWrap::Register(LuaState& lua) {
    Class<UIScrollView, FerroBehaviour>(lua, "UIScrollView")
        .Function<&UIScrollView::ResetPosition>("ResetPosition")
        .DelegateConstructor("OnDragCallback")
        .DelegateConstructor("OnPressCallback")
        .DelegateConstructor("OnDragNotification")
        .Variable<&UIScrollView::movement>("movement")
        .Variable<&UIScrollView::dragEffect>("dragEffect");
}

void UIDragScrollViewWrap::Register(LuaState& lua) {
    Class<UIDragScrollView, FerroBehaviour>(lua, "UIDragScrollView");
}

// All four settings are plain fields, so they can be assigned in any order without one write
// triggering code for another.
void UIDragObjectWrap::Register(LuaState& lua) {
    Class<UIDragObject, FerroBehaviour>(lua, "UIDragObject")
        .Variable<&UIDragObject::target>("target")
        .Variable<&UIDragObject::panelRegion>("panelRegion")
        .Variable<&UIDragObject::restrictWithinPanel>("restrictWithinPanel")
        .Variable<&UIDragObject::dragMovement>("dragMovement");
}

}  // namespace ferro

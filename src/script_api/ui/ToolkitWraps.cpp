/*
 * Binds the base layer of the UI toolkit to Lua: rectangles, widgets, panels, the root, and the
 * WexoTools functions that add objects to the scene. UIRect is the base of UIWidget and UIPanel,
 * so anchors are registered once there. Where a C++ signature does not suit a script entry, an
 * adapter in the anonymous namespace reshapes it: anchor sides become properties, corner sets
 * become vectors, and unused or optional flags are absorbed. The Register functions then bind
 * these adapters next to the classes' own members.
 */
#include "script_api/ui/ToolkitWraps.h"

#include "platform/binding/Class.h"
#include "platform/binding/LuaArray.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIProfiler.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidgetContainer.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIDepthHelper.h"
#include "ui/widgets/UIPolygon.h"

namespace ferro {
namespace {

// A property getter receives just the object, which leaves no place for a side, so the side is
// fixed at compile time and each instantiation serves one property. While the returned shared_ptr
// is held, the anchor point stays alive.
template <UIRect::Side Side>
std::shared_ptr<UIRect::AnchorPoint> GetAnchor(UIRect& rect) {
    return rect.GetAnchor(Side);
}

// Counterpart of GetAnchor; the two must be instantiated with the same Side when paired, or a
// property would read one edge and write another. The pointer is taken by value and moved on, and
// a null one is passed through unchanged.
template <UIRect::Side Side>
void SetAnchor(UIRect& rect, std::shared_ptr<UIRect::AnchorPoint> anchor) {
    rect.SetAnchor(Side, std::move(anchor));
}

// The corners are copied into a vector, so the script gets a snapshot: changing the result does
// not move the widget, and a later move does not update it.
std::vector<Vector3> GetScreenCorners(UIWidget& widget) {
    // Held in a local so that begin and end come from the same object.
    const Corners corners = widget.GetScreenCorners();
    return {corners.begin(), corners.end()};
}

// Same copying as for the widget's screen corners, but for a panel and in world space.
std::vector<Vector3> GetWorldCorners(UIPanel& panel) {
    const Corners corners = panel.GetWorldCorners();
    return {corners.begin(), corners.end()};
}

// The flag `undo` is for an editor, and means nothing in the game.

Handle<GameObject> AddRoot(bool /*undo*/) {
    // A null parent asks for an object with no parent. The ignored bool stays in the signature
    // because it sets this overload apart from AddChild: a lone bool fits here, a lone parent fits
    // there.
    return WexoTools::AddChild(nullptr);
}

// The flag is accepted and dropped, so a call with the parent alone and a call with parent and
// true do the same thing.
Handle<GameObject> AddChild(Handle<GameObject> parent, std::optional<bool> /*undo*/) {
    return WexoTools::AddChild(parent);
}

// The second argument tells this form from AddChild: an object to copy instead of a bool. The
// prefab is a reference and so has to exist.
Handle<GameObject> AddCopy(Handle<GameObject> parent, GameObject& prefab) {
    return WexoTools::AddChild(parent, prefab);
}

// Component version of AddRoot; the type comes first and the null parent is again supplied here.
Handle<Component> AddRootComp(const TypeInfo& type, bool /*undo*/) {
    return WexoTools::AddChildComp(type, nullptr);
}

// The type is given at run time as TypeInfo, so the result is a plain Component handle whatever
// type was asked for.
Handle<Component> AddChildComp(const TypeInfo& type, Handle<GameObject> parent, std::optional<bool> /*undo*/) {
    return WexoTools::AddChildComp(type, parent);
}

// Copies the prefab under the parent and makes sure the copy has a component of the given type. A
// prefab that already carries one yields that component, with its copied settings; otherwise a new
// one is added.
Handle<Component> AddCopyComp(const TypeInfo& type, Handle<GameObject> parent, GameObject& prefab) {
    const Handle<GameObject> copy = WexoTools::AddChild(parent, prefab);
    // Looked up before anything is added, because adding unconditionally would leave a copy that
    // already has the component with two of them.
    const Handle<Component> present = copy->GetComponent(type);
    return present ? present : copy->AddComponent(type);
}

// An omitted flag counts as false.
void AddWidgetCollider(GameObject& object, std::optional<bool> considerInactive) {
    WexoTools::AddWidgetCollider(object, considerInactive.value_or(false));
}

}  // namespace

// Lua is case-sensitive, so UpdateAnchors, a function, and updateAnchors, a field, are two
// separate entries. Each anchor property pairs GetAnchor and SetAnchor for the same edge.
void UIRectWrap::Register(LuaState& lua) {
    Class<UIRect, FerroBehaviour>(lua, "UIRect")
        .Function<&UIRect::UpdateAnchors>("UpdateAnchors")
        .Function<&UIRect::ResetAnchors>("ResetAnchors")
        .Variable<&UIRect::anchorType>("anchorType")
        .Variable<&GetAnchor<UIRect::kLeft>, &SetAnchor<UIRect::kLeft>>("leftAnchor")
        .Variable<&GetAnchor<UIRect::kRight>, &SetAnchor<UIRect::kRight>>("rightAnchor")
        .Variable<&GetAnchor<UIRect::kBottom>, &SetAnchor<UIRect::kBottom>>("bottomAnchor")
        .Variable<&GetAnchor<UIRect::kTop>, &SetAnchor<UIRect::kTop>>("topAnchor")
        .Variable<&UIRect::updateAnchors>("updateAnchors");
}

// The constructor lets a script build an anchor point, fill in target, relative and absolute, and
// then assign it to a property such as leftAnchor on a UIRect.
void AnchorPointWrap::Register(LuaState& lua) {
    Class<UIRect::AnchorPoint>(lua, "AnchorPoint")
        .New()
        .Variable<&UIRect::AnchorPoint::target>("target")
        .Variable<&UIRect::AnchorPoint::relative>("relative")
        .Variable<&UIRect::AnchorPoint::absolute>("absolute");
}

// screenCorners has no setter, since it is computed afresh on each read.
void UIWidgetWrap::Register(LuaState& lua) {
    Class<UIWidget, UIRect>(lua, "UIWidget")
        .Function<&UIWidget::Create>("Create")
        .DelegateConstructor("HitCheck")
        .DelegateConstructor("OnDimensionsChanged")
        .Variable<&UIWidget::autoResizeBoxCollider>("autoResizeBoxCollider")
        .Variable<&UIWidget::OnDrawCallback>("OnDrawCallback")
        .Variable<&UIWidget::GetWidth, &UIWidget::SetWidth>("width")
        .Variable<&UIWidget::GetHeight, &UIWidget::SetHeight>("height")
        .Variable<&UIWidget::GetColor, &UIWidget::SetColor>("color")
        .Variable<&UIWidget::GetAlpha, &UIWidget::SetAlpha>("alpha")
        .Variable<&UIWidget::GetPivot, &UIWidget::SetPivot>("pivot")
        .Variable<&UIWidget::GetDepth, &UIWidget::SetDepth>("depth")
        .ReadOnly<&GetScreenCorners>("screenCorners");
}

// width and height are read-only on a panel, although the same names can be written on a UIWidget.
// worldCorners comes from the adapter above.
void UIPanelWrap::Register(LuaState& lua) {
    Class<UIPanel, UIRect>(lua, "UIPanel")
        .Function<&UIPanel::Create>("Create")
        .Function<&UIPanel::GetAllChildrenDrawCallCount>("GetAllChildrenDrawCallCount")
        .Function<&UIPanel::SetRect>("SetRect")
        .DelegateConstructor("OnClippingMoved")
        .DelegateConstructor("OnGeometryUpdated")
        .Variable<&UIPanel::calculateAlphaType>("calculateAlphaType")
        .Variable<&UIPanel::renderQueue>("renderQueue")
        .Variable<&UIPanel::startingRenderQueue>("startingRenderQueue")
        .Variable<&UIPanel::rebuildBoundingBox>("rebuildBoundingBox")
        .Variable<&UIPanel::IsRemoveWidgetHitRebuild>("IsRemoveWidgetHitRebuild")
        .Variable<&UIPanel::GetDepth, &UIPanel::SetDepth>("depth")
        .ReadOnly<&UIPanel::GetWidth>("width")
        .ReadOnly<&UIPanel::GetHeight>("height")
        .Variable<&UIPanel::GetClipping, &UIPanel::SetClipping>("clipping")
        .Variable<&UIPanel::GetClipOffset, &UIPanel::SetClipOffset>("clipOffset")
        .Variable<&UIPanel::GetBaseClipRegion, &UIPanel::SetBaseClipRegion>("baseClipRegion")
        .Variable<&UIPanel::GetClipSoftness, &UIPanel::SetClipSoftness>("clipSoftness")
        .ReadOnly<&GetWorldCorners>("worldCorners");
}

// Two differently named C++ functions share the script name "GetPixelSizeAdjustment", so scripts
// never see the name ending in Of.
void UIRootWrap::Register(LuaState& lua) {
    Class<UIRoot, FerroBehaviour>(lua, "UIRoot")
        .Overloads<&UIRoot::GetPixelSizeAdjustmentOf, &UIRoot::GetPixelSizeAdjustment>("GetPixelSizeAdjustment")
        .Variable<&UIRoot::manualWidth>("manualWidth")
        .Variable<&UIRoot::manualHeight>("manualHeight")
        .Variable<&UIRoot::fitWidth>("fitWidth")
        .Variable<&UIRoot::fitHeight>("fitHeight")
        .ReadOnly<&UIRoot::GetActiveHeight>("activeHeight");
}

// Each overload set offers three forms: under a parent, without a parent, and as a copy of a
// prefab. The AddChildComp forms take the component type in front of the same arguments.
void WexoToolsWrap::Register(LuaState& lua) {
    Class<WexoTools, StaticLibrary>(lua, "WexoTools")
        .Overloads<&AddChildComp, &AddRootComp, &AddCopyComp>("AddChildComp")
        .Function<&AddWidgetCollider>("AddWidgetCollider")
        .Overloads<&AddChild, &AddRoot, &AddCopy>("AddChild")
        .Function<&WexoTools::SetChildLayer>("SetChildLayer")
        .ReadOnly<&WexoTools::GetScreenSize>("screenSize");
}

void UIDrawCallWrap::Register(LuaState& lua) {
    Class<UIDrawCall, FerroBehaviour>(lua, "UIDrawCall");
}

void UIWidgetContainerWrap::Register(LuaState& lua) {
    Class<UIWidgetContainer, FerroBehaviour>(lua, "UIWidgetContainer");
}

void UIDepthHelperWrap::Register(LuaState& lua) {
    Class<UIDepthHelper, UIWidget>(lua, "UIDepthHelper")
        .Function<&UIDepthHelper::SetRefreshDrawCall>("SetRefreshDrawCall")
        .Function<&UIDepthHelper::Begin>("Begin");
}

// On a polygon the name color stands for the fill colour, through GetFillColor and SetFillColor,
// whereas UIWidget registers the same name with GetColor and SetColor.
void UIPolygonWrap::Register(LuaState& lua) {
    Class<UIPolygon, UIWidget>(lua, "UIPolygon")
        .Function<&UIPolygon::Create>("Create")
        .Variable<&UIPolygon::GetFillColor, &UIPolygon::SetFillColor>("color");
}

// The switches are plain fields, so setting one from a script runs no UIHelper code at that
// moment.
void UIHelperWrap::Register(LuaState& lua) {
    Class<UIHelper>(lua, "UIHelper")
        .New()
        .Variable<&UIHelper::openUIProfiler>("openUIProfiler")
        .Variable<&UIHelper::openDetailProfiler>("openDetailProfiler")
        .Variable<&UIHelper::openWindowSyn>("openWindowSyn");
}

void WindowMarkerWrap::Register(LuaState& lua) {
    Class<WindowMarker>(lua, "WindowMarker")
        .New()
        .Variable<&WindowMarker::recording>("recording")
        .Variable<&WindowMarker::recordingDetail>("recordingDetail");
}

// A type nested in WindowMarker, registered under its short name; scripts can construct one, but
// no fields are bound.
void WindowRankInfoWrap::Register(LuaState& lua) {
    Class<WindowMarker::WindowRankInfo>(lua, "WindowRankInfo").New();
}

}  // namespace ferro

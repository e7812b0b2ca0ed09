/*
 * Sets up a small UI screen and puts coloured squares and panels on it, whose pixels a test can
 * read back. UiScene builds the root, panel and camera; AddSwatch and AddPanel hang objects below
 * the root or a given parent. A Swatch adds one quad in its drawing colour whenever it is filled,
 * and counts the fills.
 */
#include "support/UiScene.h"

#include "core/CommonConst.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Describe.h"
#include "support/Pixels.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {

FERRO_DESCRIBE(Swatch) {
    type.Field<&Swatch::mMaterial>("material");
}

void Swatch::SetMaterial(Ref<Material> material) {
    mMaterial = std::move(material);
    RebindPanel();
}

void Swatch::OnFill(UIGeometry& geometry) {
    ++fillCount;
    geometry.AddQuad(GetDrawingDimensions(), {0, 0, 1, 1}, Color32::From(GetDrawingColor()));
    PostFill(geometry);
}

UiScene::UiScene(int width, int height) {
    // Must come before CommonConst::UILayer is read below.
    CommonConst::initLayers();
    Screen::SetResolution(width, height);
    root = WexoTools::CreateUI(CommonConst::UILayer);
    root->scalingStyle = UIRoot::Scaling::Constrained;
    // The same height as the screen, so that one unit is one pixel.
    root->manualHeight = height;
    root->UpdateScale();
    root->GetTransform().SetLocalPosition({-2000, -2000, 0});
    rootObject = root->GetGameObject();
    rootPanel = root->GetComponent<UIPanel>();
    camera = UIHelper::uiCamera = root->GetCamera();
}

Ref<Material> UiScene::MakeMaterial(std::string_view shader) {
    return MakeAsset<Material>(Shader::Find(shader));
}

Handle<Swatch> UiScene::AddSwatch(Color color, Vector2 centre, int side, Handle<GameObject> parent) const {
    // Taken over the whole root, whatever the parent, and before the new swatch exists, so that it
    // does not count itself.
    const int depth = WexoTools::CalculateNextDepth(rootObject);
    const Handle<Swatch> swatch = WexoTools::AddChildComp<Swatch>(parent ? parent : rootObject);
    swatch->GetTransform().SetLocalPosition({centre, 0});
    swatch->SetDimensions(side, side);
    swatch->SetColor(color);
    swatch->SetDepth(depth);
    swatch->SetMaterial(material);
    return swatch;
}

Handle<UIPanel> UiScene::AddPanel(float clipSide, Handle<GameObject> parent) const {
    const Handle<UIPanel> panel = UIPanel::Create(parent ? parent : rootObject);
    if (clipSide > 0) {
        panel->SetClipping(UIPanel::Clipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, clipSide, clipSide});
        panel->SetClipSoftness({});
    }
    return panel;
}

Color UiScene::PixelAt(int x, int y) const {
    // On a screen 64 pixels wide, x = -10 reads column 22.
    return ScreenPixel(Screen::GetWidth() / 2 + x, Screen::GetHeight() / 2 + y);
}

}  // namespace ferro

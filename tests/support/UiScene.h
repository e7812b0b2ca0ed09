#pragma once

#include "platform/engine/render/Camera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {

/// A widget that fills its rectangle with its material, for tests of the toolkit itself.
class Swatch final : public UIWidget {
    FERRO_OBJECT(Swatch, UIWidget);

public:
    int fillCount = 0;

    WidgetType GetWidgetType() const override { return WidgetType::Sprite; }
    Ref<Material> GetMaterial() const override { return mMaterial; }
    void SetMaterial(Ref<Material> material) override;

private:
    void OnFill(UIGeometry& geometry) override;

    Ref<Material> mMaterial;
};

/// A screen of the given size with the game's layers and a UI root on it, far from the origin as in the game. A unit
/// is a pixel and the origin is the middle of the screen. The panels update themselves in each frame.
struct UiScene {
    explicit UiScene(int width = 64, int height = 64);

    /// A new material that shows a widget's colour.
    static Ref<Material> MakeMaterial(std::string_view shader = "Unlit/Transparent Colored");

    /// Under the root unless a parent is given, with `material`, above all widgets that are there.
    Handle<Swatch> AddSwatch(Color color = Color::White(), Vector2 centre = {}, int side = 16,
                             Handle<GameObject> parent = {}) const;
    /// One that clips hard to a square of that side; 0 for none.
    Handle<UIPanel> AddPanel(float clipSide = 0, Handle<GameObject> parent = {}) const;
    /// What the screen shows at a point of the root's space.
    Color PixelAt(int x, int y) const;

    Handle<UIRoot> root;
    Handle<GameObject> rootObject;
    Handle<UIPanel> rootPanel;
    Handle<Camera> camera;
    Ref<Material> material = MakeMaterial();
};

}  // namespace ferro

#pragma once

#include "platform/engine/render/RenderTexture.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {

/// Filled triangles in one colour. The mesh renderer beside it draws them, while the widget is drawn; the widget holds
/// their place in the panel's order.
class UIPolygon final : public UIWidget {
    FERRO_OBJECT(UIPolygon, UIWidget);

public:
    /// Each three points are a triangle; spare ones are left out. Logs and answers nothing for fewer than three.
    static Handle<UIPolygon> Create(Handle<GameObject> parent, const std::vector<Vector2>& points);

    /// The triangles' colour, which is their material's and not the widget's.
    Color GetFillColor() const;
    void SetFillColor(Color color);
    /// Adds a collider of the polygon's shape.
    void EnableCollider();

    WidgetType GetWidgetType() const override { return WidgetType::Polygon; }
    Ref<Material> GetMaterial() const override;
    Ref<Texture> GetMainTexture() const override { return tex; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnFill(UIGeometry& geometry) override;
    void ShowTriangles(bool show);

    Ref<RenderTexture> tex;
};

}  // namespace ferro

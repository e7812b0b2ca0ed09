#include "ui/toolkit/UIInputMarks.h"

#include "assets/ResCommon.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {

FERRO_DESCRIBE(UIInputMarks) {}

void UIInputMarks::Show(const UIWidget& label, Color color, std::vector<Rect> rects) {
    // With the label's rectangle it is culled when the label is.
    SetRawPivot(label.GetPivot());
    SetDimensions(label.GetWidth(), label.GetHeight());
    SetDepth(ToInteger(label.GetDepth() + 1.0));
    SetColor(color);
    if (rects == mRects) return;
    mRects = std::move(rects);
    MarkAsChanged();
}

Ref<Texture> UIInputMarks::GetMainTexture() const {
    return WexoTools::SpriteTexture();
}

Ref<Shader> UIInputMarks::GetShader() const {
    return ResCommon::instance().findShader("Unlit/Transparent Colored");
}

void UIInputMarks::OnFill(UIGeometry& geometry) {
    for (const Rect& rect : mRects) {
        geometry.AddQuad({rect.x, rect.y, rect.GetXMax(), rect.GetYMax()}, {0, 0, 1, 1},
                         Color32::From(GetDrawingColor()));
    }
}

}  // namespace ferro

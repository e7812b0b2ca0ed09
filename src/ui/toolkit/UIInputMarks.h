#pragma once

#include "ui/toolkit/UIWidget.h"

namespace ferro {

/// Plain rectangles over an input's label: its caret, or its selection.
class UIInputMarks final : public UIWidget {
    FERRO_OBJECT(UIInputMarks, UIWidget);

public:
    /// The rectangles are in the space of `label`, whose child this must be.
    void Show(const UIWidget& label, Color color, std::vector<Rect> rects);

    WidgetType GetWidgetType() const override { return WidgetType::Texture; }
    Ref<Texture> GetMainTexture() const override;
    Ref<Shader> GetShader() const override;

private:
    void OnFill(UIGeometry& geometry) override;

    std::vector<Rect> mRects;
};

}  // namespace ferro

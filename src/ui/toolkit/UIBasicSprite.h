#pragma once

#include "ui/toolkit/UIWidget.h"

namespace ferro {

/// Base of the widgets that show a picture: it lays a part of the main texture over the rectangle in one of six ways.
class UIBasicSprite : public UIWidget {
    FERRO_OBJECT(UIBasicSprite, UIWidget);

public:
    enum class Type {
        Simple = 0,
        Sliced = 1,          ///< The border keeps its size.
        Tiled = 2,           ///< What lies inside the border is repeated, from the bottom left.
        Filled = 3,          ///< Only a share of it is drawn.
        Advanced = 4,        ///< Sliced, with a choice for the centre and for each side.
        MirroredSimple = 5,  ///< The picture on the left half, and its mirror image on the right.
    };
    /// The straight fills begin at the left and at the bottom. The radial ones turn clockwise: about the bottom left
    /// corner, about the middle of the bottom edge, and about the centre from the top.
    enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class AdvancedType { Invisible = 0, Sliced = 1, Tiled = 2 };
    enum class Flip { Nothing = 0, Horizontally = 1, Vertically = 2, Both = 3 };

    static constexpr std::string_view kDefaultShader = "Unlit/Transparent Colored";
    static constexpr std::string_view kDefaultGrayShader = "Unlit/Transparent Colored_Gray";

    /// For Advanced; an invisible centre also counts for Sliced. Call MarkAsChanged after writing one.
    AdvancedType centerType = AdvancedType::Sliced;
    AdvancedType leftType = AdvancedType::Sliced;
    AdvancedType rightType = AdvancedType::Sliced;
    AdvancedType bottomType = AdvancedType::Sliced;
    AdvancedType topType = AdvancedType::Sliced;

    /// The window group that waits for this widget's picture; negative for none.
    int groupIndex = -1;

    WidgetType GetWidgetType() const override { return WidgetType::Sprite; }

    Type GetSpriteType() const { return mType; }
    void SetSpriteType(Type type) { Change(mType, type); }
    Flip GetFlip() const { return mFlip; }
    void SetFlip(Flip flip) { Change(mFlip, flip); }
    FillDirection GetFillDirection() const { return mFillDirection; }
    void SetFillDirection(FillDirection direction) { Change(mFillDirection, direction); }
    float GetFillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount) { Change(mFillAmount, Clamp01(amount)); }
    /// A fill then begins at its other end.
    bool GetInvert() const { return mInvert; }
    void SetInvert(bool invert) { Change(mInvert, invert); }

    /// A sliced picture is never smaller than its border.
    int GetMinWidth() const override;
    int GetMinHeight() const override;
    Vector4 GetDrawingDimensions() const override;
    /// Takes the picture's size too, unless it is tiled, or sliced with a border.
    void MakePixelPerfect() override;

    /// Tells its window group that it is ready. It stays in the group, so it may do so again.
    void CheckNeedOpenWindow();

protected:
    UIBasicSprite() = default;

    /// Draws `outer` of the main texture; `inner` is the part inside the border. Both are texture coordinates.
    void Fill(UIGeometry& geometry, Rect outer, Rect inner);
    /// The same by authored pixels from the top left, inside which the border lies. It also calls PostFill.
    void FillFromPixels(UIGeometry& geometry, Rect pixels);
    /// Reports for the last time.
    void LeaveWindowGroup();

    /// The size of the picture with its padding, in units; none without a picture.
    virtual std::optional<Vector2> GetNaturalSize() const = 0;
    /// What is left empty of that size: left, bottom, right, top.
    virtual Vector4 GetPadding() const { return {}; }
    /// Units for each authored pixel.
    virtual float GetPixelSize() const { return 1; }
    /// The edges of the rectangle less the padding, before the draw region is applied.
    virtual Vector4 GetPictureEdges() const;

    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkAsChanged();
    }

private:
    bool IsSliced() const { return mType == Type::Sliced || mType == Type::Advanced; }
    Vector4 Flipped(Vector4 edges) const;
    Vector2 GetUnstretchedSize() const;
    Type ChooseFill(const Ref<Texture>& texture) const;
    Color32 GetVertexColor() const;

    Type mType = Type::Simple;
    FillDirection mFillDirection = FillDirection::Radial360;
    float mFillAmount = 1;
    bool mInvert = false;
    Flip mFlip = Flip::Nothing;
};

}  // namespace ferro

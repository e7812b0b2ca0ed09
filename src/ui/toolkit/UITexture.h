#pragma once

#include "platform/engine/render/RenderTexture.h"
#include "ui/toolkit/UIBasicSprite.h"

namespace ferro {

class UIDynamicAtlas;

/// Shows a whole texture: one that it is given, or an icon that it fetches by path and name through the resource
/// locator. A render texture that it is given goes back to the pool when the widget is cleared.
class UITexture final : public UIBasicSprite {
    FERRO_OBJECT(UITexture, UIBasicSprite);

public:
    using ReduceResRefDelegate = std::function<void(Handle<GameObject> holder, std::string_view key)>;

    /// Hook: the widget gives up its icon.
    static inline ReduceResRefDelegate reduceResRefDelegate;

    /// On a new object "Sprite", never from the pool.
    static Handle<UITexture> Create(Handle<GameObject> parent);
    /// These two take one from the pool if that has one. The size is accepted and not applied.
    static Handle<UITexture> Create(std::string textureName, Handle<GameObject> parent, std::string texturePath);
    static Handle<UITexture> Create(std::string name, Handle<GameObject> parent, std::string texturePath, int width,
                                    int height);

    /// The icon is to be fetched at the next resource update.
    bool dirty = true;
    /// Handed to the locator.
    bool lossless = false;

    /// The blurred copy is smaller than its source by so many halvings.
    int power = 2;
    float radius = 5;
    int iterations = 2;

    /// Kept by the dynamic atlas: whether the icon is a region of a packed texture, and who counts this widget.
    bool useDynamicAtlas = false;
    Handle<UIDynamicAtlas> dynamicAtlas;

    WidgetType GetWidgetType() const override { return WidgetType::Texture; }

    // The icon. Naming another one clears the widget.

    const std::string& GetTextureName() const { return mTextureName; }
    void SetTextureName(std::string name) { ChangeSprite(std::move(name), mPath); }
    const std::string& GetTexturePath() const { return mPath; }
    void SetTexturePath(std::string path) { ChangeSprite(mTextureName, std::move(path)); }
    void ChangeSprite(std::string textureName, std::string texturePath);
    /// Whether the icon comes from the dynamic atlas.
    bool IsDynamic() const { return UIHelper::OpenDynamicIcon && mPath.starts_with("Dynamic"); }

    /// Asks for the icon. The widget reports to its window group when that has come or failed, perhaps inside the call.
    void GetTexture();
    /// These two end the wait for the icon.
    void InitAfterResLoad();
    void OnIconFailed();
    /// Gives up all that it shows, and leaves the window group. The names stay.
    void Clear();

    // What it draws with.

    /// While it is gray or blurred, the three getters answer what is drawn, and not what was set.
    Ref<Material> GetMaterial() const override { return mGray ? grayMaterial : mMaterial; }
    Ref<Texture> GetMainTexture() const override;
    /// Never the material's.
    Ref<Shader> GetShader() const override;
    void SetMaterial(Ref<Material> material) override;
    void SetMainTexture(Ref<Texture> texture) override;
    void SetShader(Ref<Shader> shader) override;

    /// Like SetMainTexture, also for the texture that it has.
    void SetTexture(Ref<Texture> texture);
    /// Like SetMainTexture, and it leaves its draw call at once.
    void SetMainTexAndForceUpdate(Ref<Texture> texture);
    const std::string& GetShaderName() const { return mShaderName; }
    /// Also changes the material's shader. An unknown name changes nothing.
    void SetShaderName(std::string_view name);

    bool GetGray() const { return mGray; }
    void SetGray(bool gray);
    void InitGray();

    bool GetBlur() const { return mBlur; }
    /// Turning it off has the icon fetched again.
    void SetBlur(bool blur);
    /// Replaces the picture by a blurred copy, and clears the widget of all else.
    void InitBlur();

    /// Fades the picture out towards its edges.
    void InitBorderTransparent(float borderTop, float borderDown, float borderLeft, float borderRight);

    // Its shape.

    void SetSize(int width, int height);
    Vector4 GetBorder() const override { return mBorder; }
    void SetBorder(Vector4 border) override { Change(mBorder, border); }
    Rect GetUvRect() const { return mUvRect; }
    void SetUvRect(Rect rect) { Change(mUvRect, rect); }
    /// The picture keeps its proportions, centred in the rectangle.
    bool GetFixedAspect() const { return mFixedAspect; }
    void SetFixedAspect(bool fixed) { Change(mFixedAspect, fixed); }

    void UpdateRes() override;
    void OnRelease() override;

private:
    static Handle<UITexture> CreateIcon(std::string pooledName, std::string textureName, Handle<GameObject> parent,
                                        std::string texturePath);

    bool HasPicture() const { return mTexture || mMaterial; }
    /// The picture before it is made gray or blurred.
    Ref<Texture> GetSource() const;
    Ref<Material> MakeGrayMaterial() const;

    std::optional<Vector2> GetNaturalSize() const override;
    Vector4 GetPictureEdges() const override;

    void OnCreate() override;
    void OnEnable() override;
    void OnFill(UIGeometry& geometry) override;

    std::string mTextureName;
    std::string mPath;
    Ref<Texture> mTexture;
    Ref<Material> mMaterial;
    Ref<Material> grayMaterial;
    Ref<RenderTexture> blurTexture;
    mutable Ref<Shader> mShader;
    mutable Ref<Shader> mGrayShader;
    std::string mShaderName;
    Rect mUvRect{0, 0, 1, 1};
    Vector4 mBorder;
    bool mFixedAspect = false;
    bool mGray = false;
    bool mBlur = false;
};

}  // namespace ferro

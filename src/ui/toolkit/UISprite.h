#pragma once

#include "ui/toolkit/UIAtlas.h"
#include "ui/toolkit/UIBasicSprite.h"

namespace ferro {

/// Shows one sprite of an atlas. The atlas is given by name, and fetched through the resource locator once the widget
/// has started.
class UISprite : public UIBasicSprite {
    FERRO_OBJECT(UISprite, UIBasicSprite);

public:
    using ReduceAtlasCountDelegate = std::function<void(Handle<UISprite> sprite, std::string_view atlasName)>;

    /// Hook: the sprite gives up an atlas that it has held.
    static inline ReduceAtlasCountDelegate ReduceAtlasCountHandler;

    /// On a new object "Sprite". All three forms set PerfectAfterLoad.
    static Handle<UISprite> Create(Handle<GameObject> parent);
    static Handle<UISprite> Create(std::string name, Handle<GameObject> parent);
    /// From the pool if that has one, in front of the parent's other widgets. None without a parent.
    static Handle<UISprite> Create(std::string name, Handle<GameObject> parent, std::string atlas, std::string sprite);

    /// The atlas is to be fetched at the next start or resource update.
    bool dirty = true;
    /// Called after each load of the atlas, until the sprite is cleared.
    LuaFunction resLoadCallback;
    /// Unless it is sliced, it takes the sprite's size when the atlas is there.
    bool PerfectAfterLoad = false;
    /// It fetches its atlas by itself, and not with the others that start in the same frame.
    bool ignoreBatch = false;

    const std::string& GetAtlasName() const { return mAtlasName; }
    /// Clears the sprite and drops its sprite name, unless it already has the atlas of that name.
    void SetAtlasName(std::string name);
    Handle<UIAtlas> GetAtlas() const { return mAtlas; }
    /// A sprite without a name takes the atlas's first.
    void SetAtlas(Handle<UIAtlas> atlas);

    const std::string& GetSpriteName() const { return mSpriteName; }
    void SetSpriteName(std::string name) { Change(mSpriteName, name); }
    /// Null while there is nothing to draw. See UIAtlas::FindSprite.
    const UISpriteData* GetAtlasSprite() const { return mAtlas ? mAtlas->FindSprite(mSpriteName) : nullptr; }

    /// Gray wins over blinking.
    bool GetGray() const { return mGray; }
    void SetGray(bool gray);
    bool GetBlink() const { return blink; }
    void SetBlink(bool on);

    Ref<Material> GetMaterial() const override;
    Vector4 GetBorder() const override;

    /// Asks for the atlas. The sprite reports to its window group when that has come or failed, perhaps inside the
    /// call.
    virtual void InitAtlas();
    /// These two end the wait for the atlas. The first may run a script.
    void InitAfterLoadAtlas();
    void OnAtlasFailed();
    /// Gives up the atlas and the callback, and leaves the window group.
    void Clear();

    void UpdateRes() override;
    void OnRelease() override;

protected:
    void RequestAtlas(bool frameEffect);

    std::optional<Vector2> GetNaturalSize() const override;
    Vector4 GetPadding() const override;
    float GetPixelSize() const override { return mAtlas ? mAtlas->pixelSize : 1; }

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnInit() override;
    void OnUpdate() override;
    void OnFill(UIGeometry& geometry) override;

    Handle<UIAtlas> mAtlas;

private:
    void OnAtlasArrived(bool frameEffect);
    void MakePixelPerfectKeepingAnchors();

    std::string mAtlasName;
    std::string mSpriteName;
    bool mFillCenter = true;
    bool mGray = false;
    bool hasRefAtlas = false;
    bool blink = false;
};

}  // namespace ferro

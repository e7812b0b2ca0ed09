#pragma once

#include "platform/binding/LuaValue.h"
#include "ui/toolkit/EventDelegate.h"
#include "ui/toolkit/UIEventHandler.h"
#include "ui/toolkit/UIWidgetContainer.h"

namespace ferro {

class TweenScale;
class UILabel;
class UISprite;

/// The scripts' button, on the object of its background sprite. With a scale tween beside it, it shrinks while it is
/// pressed and clicks when it has sprung back; without one it clicks at the release.
///
/// A press that comes while a click is pending delivers that click at once, and gives none of its own.
class UIButton : public UIWidgetContainer, public UIEventHandler {
    FERRO_OBJECT(UIButton, UIWidgetContainer);

public:
    /// The button whose `onClick` list is running.
    static inline Handle<UIButton> current;
    /// For the buttons without a sound callback of their own.
    static inline LuaFunction onPlayDefaultSound;

    /// On a new object "button", with a sprite that has no atlas yet.
    static Handle<UIButton> CreateBare(Handle<GameObject> parent);
    /// From the window manager's pool if that has one. Without a positive size it takes that of its sprite.
    static Handle<UIButton> Create(std::string name, Handle<GameObject> parent, std::string atlas,
                                   std::string spriteName, std::string labelString, int width, int height,
                                   bool enableScale);

    /// The two halves of the press animation, for other things that are pressed like a button.
    static void PlayPress(TweenScale& tween);
    static void PlayRelease(TweenScale& tween);

    /// A new normal sprite is made pixel-perfect.
    bool pixelSnap = false;
    /// The scripts' "OverallOnClickCall" hears of each click first.
    bool isReaponseClose = false;
    /// Run by the event camera's click, whatever becomes of the script's callback.
    EventDelegate::List onClick;

    Handle<UISprite> GetSprite();
    void SetSprite(Handle<UISprite> sprite) { mSprite = sprite; }
    /// The first one at or below its object; one is made if there is none.
    Handle<UILabel> GetLabel();
    void SetLabel(Handle<UILabel> label) { mLabel = label; }
    const std::string& GetAtlasName() const { return mAtlasName; }
    void SetAtlasName(std::string name);
    /// Both also give the object its collider.
    virtual std::string GetNormalSprite();
    virtual void SetNormalSprite(std::string name);
    /// The sprite's. A label that has been asked for goes in front of it.
    int GetDepth();
    void SetDepth(int depth);
    /// Whether it takes events. Writing switches the collider, or without one the component.
    bool GetIsEnabled() const;
    void SetIsEnabled(bool enabled);

    /// The sound callback gets nothing, the others get the button's object.
    const LuaFunction& GetClickEvent() const { return mClickCallBack; }
    void BindClickEvent(LuaFunction callback) { mClickCallBack = std::move(callback); }
    void BindPressEvent(LuaFunction callback) { onPress = std::move(callback); }
    void BindReleaseEvent(LuaFunction callback) { onRelease = std::move(callback); }
    void BindPlaySoundEvent(LuaFunction callback) { onPlaySound = std::move(callback); }
    /// The four callbacks and the `onClick` list.
    void ClearAllEvent();

    /// Without a scale tween on the object these do nothing.
    void EnableScale() { SwitchScale(true); }
    void DisableScale() { SwitchScale(false); }

private:
    void OnEnable() override;
    void OnDestroy() override;
    void OnPress(bool pressed) override { pressed ? Press() : Release(); }
    void OnDrag(Vector2 delta) override;
    void OnClick() override;

    void OnInit();
    Handle<UILabel> AddLabel();
    void SwitchScale(bool on);
    Handle<TweenScale> GetPressTween() const;
    void DropFinishHook();
    void Press();
    void Release();
    void OnSprungBack(bool forward);
    /// False when the button has not survived it.
    bool DeliverClick(bool swallowed);

    Handle<UISprite> mSprite;
    Handle<UILabel> mLabel;
    std::string mAtlasName;
    std::string mNormalSprite;
    LuaFunction mClickCallBack, onPress, onRelease, onPlaySound;
    bool mEnableScale = true;
    bool mHeld = false;         ///< It has had a press, and not yet the release.
    bool mPressed = false;      ///< And not cancelled by a drag.
    bool mExcute = false;       ///< This press has had its click.
    bool mMultiExcute = false;  ///< This press has delivered the click of the one before.
    bool multiClick = false;    ///< A click is pending.
};

/// The same button, as another type for the scripts.
class ExUIButton final : public UIButton {
    FERRO_OBJECT(ExUIButton, UIButton);
};

}  // namespace ferro

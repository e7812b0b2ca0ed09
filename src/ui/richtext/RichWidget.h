#pragma once

#include "ui/toolkit/UIWidget.h"

namespace ferro {

class TweenScale;
struct UIRichImage;
struct UIRichNode;
struct UIRichText;

/// One child of a rich label, which shows a piece of its text, an image or a background. Held by shared_ptr.
class RichWidget : public std::enable_shared_from_this<RichWidget> {
public:
    enum class WidgetType { label = 0, sprite = 1, bgSprite = 2, frameSprite = 3 };

    /// Under `owner`: the oldest of that type in the pool that all rich labels share, or a new one.
    static std::shared_ptr<RichWidget> Take(WidgetType type, GameObject& owner);

    RichWidget(WidgetType type, Handle<UIWidget> widget) : widgetType(type), widget(widget) {}

    const WidgetType widgetType;
    /// A script may have destroyed it.
    const Handle<UIWidget> widget;
    bool used = false;
    /// Added to the rich label's.
    int depth = 0;

    void ShowText(const UIRichText& node, std::u16string_view piece);
    void ShowImage(const UIRichImage& node);
    /// Behind `text`, as its child.
    void ShowBackground(const UIRichText& node, const RichWidget& text);
    void FollowDepth(int ownerDepth);
    /// Gives it a collider, and calls `report` for each click on it.
    void Listen(const UIRichNode& node, std::function<void()> report);

    /// Empties it, stops all that it does, and parks it out of sight.
    void Hide();
    /// Hides it and leaves it to other rich labels.
    void ReturnToPool();

private:
    void FitCollider();
    void Press();
    void Release(const std::function<void()>& report);

    Handle<TweenScale> scale;
    bool mPressed = false;
    bool mReported = false;
};

}  // namespace ferro

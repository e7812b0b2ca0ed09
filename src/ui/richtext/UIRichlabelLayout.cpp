// From the nodes to lines of child widgets.

#include "platform/binding/Convert.h"
#include "platform/engine/base/Numbers.h"
#include "ui/richtext/UIRichlabel.h"

namespace ferro {
namespace {

using Type = RichWidget::WidgetType;

constexpr int kEmptyLineHeight = 18;

// Whatever is neither a space nor in the CJK range counts as part of a word. Punctuation therefore
// stays with its letters, while a line may end between two CJK characters.
bool IsInWord(char16_t unit) {
    const bool cjk = unit >= 0x4E00 && unit <= 0x9FBB;
    return unit != u' ' && !cjk;
}

// The default alignment gets 0 and so acts like left.
float ShareOfSpareWidth(UIHAlign align) {
    return align == UIHAlign::UIAlign_AtRight ? 1 : align == UIHAlign::UIAlign_AtCenter ? 0.5f : 0;
}

float ShareOfSpareHeight(UIVAlign align) {
    return align == UIVAlign::UIAlign_AtBottom ? 1 : align == UIVAlign::UIAlign_AtCenter ? 0.5f : 0;
}

}  // namespace

// Reads the size from the widget, so the child must have been given its text or image before. The
// sum is made in double, where two int values cannot overflow.
void UIRichlabel::UIRichLine::AddNode(Entry entry) {
    Width = ToInteger(static_cast<double>(Width) + entry.widget->widget->GetWidth());
    Height = std::max(Height, entry.widget->widget->GetHeight());
    mLindeNode.push_back(std::move(entry));
}

void UIRichlabel::HideAll() {
    // Children whose widget was destroyed are dropped here, before anything else follows the
    // pointer. ReLayout calls this first for that reason too, since getEmptyWidget uses the widget
    // unchecked.
    std::erase_if(mWidgetList, [](const auto& child) { return !child->widget; });
    for (const auto& child : std::vector(mWidgetList)) child->Hide();
}

void UIRichlabel::ReLayout() {
    HideAll();
    if (mRichNodeList.empty()) return;

    const Lines lines = GenerateLine();
    // The top left corner. Lines go down from it, so y falls with each one.
    Vector2 origin = GetLocalCorners()[1];
    double widest = 0, totalHeight = 0;
    for (const UIRichLine& line : lines) {
        CreateNodeWidget(line, origin);
        // An empty line still moves the next one down, by 18 plus the interval, which makes 20
        // with the default of 2. It adds nothing to totalHeight, nor do the intervals.
        origin.y -= static_cast<float>(mLineInterval) + (line.Height > 0 ? line.Height : kEmptyLineHeight);
        widest = std::max<double>(widest, line.Width);
        totalHeight += line.Height;
    }
    // Done after all lines are placed, so that the backgrounds which CreateNodeWidget takes get
    // their depth as well.
    for (const auto& child : std::vector(mWidgetList)) {
        if (!child->used) continue;
        child->FollowDepth(GetDepth());
        // A new one would else be missing until its start.
        child->widget->FindPanel();
    }
    if (const LuaFunction callback = layoutCallback) {
        callback(Handle<UIRichlabel>(this), widest, totalHeight, static_cast<int>(lines.size()));
    }
}

UIRichlabel::Lines UIRichlabel::GenerateLine() {
    // There is a line from the start, so lines.back() is valid for the first node.
    Lines lines(1);
    for (const AnyRichNode& node : mRichNodeList) {
        if (const auto* image = std::get_if<UIRichImage>(&node)) {
            AddImage(lines, *image);
        } else if (const auto* text = std::get_if<UIRichText>(&node)) {
            // A character too wide for the label ends the whole layout. The nodes after it are not
            // shown, but the lines so far are.
            if (!AddText(lines, *text)) break;
        } else {
            lines.emplace_back();
        }
    }
    return lines;
}

void UIRichlabel::AddImage(Lines& lines, const UIRichImage& node) {
    // With a label width of 200 and 150 taken, an image of 60 goes to a new line. One of 240 opens
    // a new line too, but is then left out.
    if (!mRelayoutByUser && node.width > mWidth - lines.back().Width) {
        lines.emplace_back();
        if (node.width > mWidth) return;
    }
    const std::shared_ptr<RichWidget> child =
        getEmptyWidget(node.spriteList.size() > 1 ? Type::frameSprite : Type::sprite);
    child->ShowImage(node);
    // The entry points into mRichNodeList, which must not change until the lines have been placed.
    lines.back().AddNode({child, &node, nullptr});
}

// False at a character that no line is wide enough for.
bool UIRichlabel::AddText(Lines& lines, const UIRichText& node) {
    if (mRelayoutByUser || node.width <= mWidth - lines.back().Width) {
        CreateLabelNode(lines.back(), node, node.text);
        return true;
    }
    const int end = static_cast<int>(std::min(node.text.size(), node.textSizeList.size()));
    for (int start = 0; start < end;) {
        // A count of 0 means that nothing fits in the rest of this line. The same start is then
        // tried on a new line, where at least one unit is taken unless it is wider than the label,
        // so the loop ends.
        if (const int count = GetValidTextCount(node, start, mWidth - lines.back().Width); count > 0) {
            CreateLabelNode(lines.back(), node, std::u16string_view(node.text).substr(start, count));
            start += count;
        } else {
            lines.emplace_back();
            if (node.textSizeList[start] > mWidth) return false;
        }
    }
    return true;
}

// First counts the units that fit, then goes back to the start of a word that would be cut. With
// 10 units per character, "ab cde" in a room of 40 fits up to "c". The cut moves back before it,
// and "ab " gives 3.
int UIRichlabel::GetValidTextCount(const UIRichText& node, int start, int room) const {
    const std::u16string& text = node.text;
    const int size = static_cast<int>(std::min(text.size(), node.textSizeList.size()));
    int fitting = start;
    for (float sum = 0; fitting < size && (sum += node.textSizeList[fitting]) <= room;) ++fitting;
    if (fitting == start || fitting == 1) return fitting - start;

    int end = fitting;
    if (end < size && IsInWord(text[end])) {
        while (end > start && IsInWord(text[end - 1])) --end;
    }
    // A space at the cut stays on this line even if it exceeds the room, so the next line does not
    // begin with it.
    if (end < size && text[end] == u' ') ++end;
    // A word that fills the room from the start is cut only if it has a full line to itself. On a
    // partly filled line the result is 0, and AddText tries it on a new one.
    return (end == start && room == mWidth ? fitting : end) - start;
}

void UIRichlabel::CreateLabelNode(UIRichLine& line, const UIRichText& node, std::u16string_view piece) {
    const std::shared_ptr<RichWidget> child = getEmptyWidget(Type::label);
    child->ShowText(node, piece);
    line.AddNode({child, &node, &node});
}

void UIRichlabel::CreateNodeWidget(const UIRichLine& line, Vector2 origin) {
    // A line of 120 in a label of 200 leaves 80 to spare, so centred it starts 40 to the right of
    // the origin.
    float x = origin.x + (mWidth - line.Width) * ShareOfSpareWidth(mAlign);
    for (const auto& [child, node, text] : line.mLindeNode) {
        UIWidget& widget = *child->widget;
        const Vector2 size(widget.GetWidth(), widget.GetHeight());
        const float y = origin.y - size.y / 2 - (line.Height - size.y) * ShareOfSpareHeight(node->align);
        widget.GetTransform().SetLocalPosition(node->hasPosition ? node->position : Vector3(x + size.x / 2, y, 0));
        // Moves on even for a node with a position of its own, so its width stays reserved in the
        // line.
        x += size.x;

        // The child is in place by now, as the background is fitted to it. The background is no
        // entry of the line and does not count in its width.
        if (text && text->HasBackground()) getEmptyWidget(Type::bgSprite)->ShowBackground(*text, *child);
        if (node->eventID < 0) continue;
        // The id and param are copied because a click can come after a new text has cleared the
        // nodes.
        child->Listen(*node, [self = Handle<UIRichlabel>(this), id = node->eventID, param = node->param,
                              object = Handle<GameObject>(widget.GetGameObject())] {
            if (self) self->NodeClickCallback(id, object, param);
        });
    }
}

std::shared_ptr<RichWidget> UIRichlabel::getEmptyWidget(Type type) {
    const auto idle =
        std::ranges::find_if(mWidgetList, [&](const auto& child) { return !child->used && child->widgetType == type; });
    const std::shared_ptr<RichWidget> child =
        idle != mWidgetList.end() ? *idle : mWidgetList.emplace_back(RichWidget::Take(type, GetGameObject()));
    // Marked at once, so that the next call cannot hand out the same child.
    child->used = true;
    child->widget->SetEnabled(true);
    return child;
}

}  // namespace ferro

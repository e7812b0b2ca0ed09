// From the markup to the nodes.

#include "ui/richtext/UIRichlabel.h"

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/binding/Convert.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIAtlas.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

// Cuts to the limit before rounding. An odd result goes up by one, 31 to 32, and as the limit is
// even itself, this step cannot pass it.
int RoundUpToEven(float length) {
    const int whole = RoundToInt(std::min<float>(length, UIRichNode::kLargestSide));
    return whole + (whole & 1);
}

}  // namespace

FERRO_DESCRIBE(UIRichlabel) {
    type.Field<&UIRichlabel::mText>("text").Field<&UIRichlabel::mAlign>("align").Field<&UIRichlabel::mLineInterval>(
        "lineInterval");
}

Handle<UIRichlabel> UIRichlabel::Create(Handle<GameObject> parent, std::optional<std::string> text, int width,
                                        int height) {
    const Handle<UIRichlabel> label = WexoTools::AddChildComp<UIRichlabel>(parent);
    label->SetDepth(WexoTools::CalculateNextDepth(parent));
    label->SetWidth(width);
    label->SetHeight(height);
    label->SetText(std::move(text));
    return label;
}

// Only marks the text as dirty. Parsing waits for OnUpdate, so several texts set before one update
// cost a single parse.
void UIRichlabel::SetText(std::optional<std::string> text) {
    if (!text || *text == mText) return;
    mText = ReplaceAll(*text, "<br>", "\n");
    mDirty = true;
}

void UIRichlabel::SetDepth(int depth) {
    if (depth == GetDepth()) return;
    // The loop runs over a copy, so it stays valid if a child's reaction changes mWidgetList. Idle
    // children are passed over, as ReLayout gives them the depth when they are used again.
    for (const auto& child : std::vector(mWidgetList)) {
        if (child->used) child->FollowDepth(depth);
    }
    Base::SetDepth(depth);
}

void UIRichlabel::NodeClickCallback(int eventId, Handle<GameObject> object, std::string param) {
    const auto found = mCallbackList.find(eventId);
    if (found == mCallbackList.end()) return;
    // The callback is copied out of the map first, because it may call RemoveCallback for its own
    // id and so erase the entry while it runs.
    if (const LuaFunction callback = found->second) callback(object, param);
}

// Parsing comes before layout because RebuildNodes withdraws a layout that is still due. If the
// atlas callback runs at once, the new nodes are laid out in this same update. While the widget is
// not active, the second flag is not even read, so the layout stays due until it is.
void UIRichlabel::OnUpdate() {
    if (std::exchange(mDirty, false)) RebuildNodes();
    if (WidgetActived() && std::exchange(mNeedReLayout, false)) ReLayout();
}

void UIRichlabel::OnDestroy() {
    mText.clear();
    // The list is emptied before the children go back, so nothing that runs meanwhile finds them
    // in it.
    for (const auto& child : std::exchange(mWidgetList, {})) child->ReturnToPool();
    mCallbackList.clear();
    layoutCallback = nullptr;
    Base::OnDestroy();
}

void UIRichlabel::RebuildNodes() {
    // Counted for an empty text too, so that atlases still loading for the text before it cannot
    // start a layout.
    ++mTextsParsed;
    mRichNodeList.clear();
    // What was due for the old nodes would show the new ones too early, or half of them.
    mNeedReLayout = false;
    // An empty text needs no atlases and hides the children at once. With other texts the old
    // children stay visible until ReLayout replaces them.
    if (mText.empty()) return HideAll();

    MiniHtmlParser& parser = Immortal<MiniHtmlParser>();
    // A text from a layout has not been through SetText.
    const std::vector<MiniHtmlParser::Data>& segments = parser.Parse(ToUtf16(ReplaceAll(mText, "<br>", "\n")));
    parser.Clear();
    try {
        // A segment without text stands for an image, which is described by its tags alone.
        for (const auto& [text, tags] : segments) text.empty() ? TypeSetImage(tags) : TypeSetText(text, tags);
    } catch (const DataError& failure) {
        return BLog::LogError("The markup of rich label '{0}' has a bad value: {1}", GetName(), failure.what());
    }
    // The atlases of an older text may come in later, and must not have this one shown before its own are there.
    ResCommon::instance().getAtlases(mAtlasList, [self = Handle<UIRichlabel>(this), text = mTextsParsed] {
        // The handle is null once the label is gone, and the numbers differ once a later text was
        // parsed. A callback made for text 3 does nothing after text 4 has been parsed.
        if (!self || self->mTextsParsed != text) return;
        // Has to come before the layout, which reads the image widths to decide where lines break.
        self->CompleteImageSizes();
        self->mNeedReLayout = true;
    });
}

// Turns a written backslash and "n" into a line feed, then makes one node per line, or several
// where the fonts alternate. The tags are read again for each line, so all lines carry the same
// style.
void UIRichlabel::TypeSetText(std::u16string_view text, const MiniHtmlParser::AtomList& tags) {
    const float adjustment = UIRoot::GetPixelSizeAdjustmentOf(GetGameObject());
    const std::string lines = ReplaceAll(ToUtf8(text), "\\n", "\n");
    bool first = true;
    for (const std::string_view line : Split(lines, '\n')) {
        if (!std::exchange(first, false)) mRichNodeList.push_back(UIRichNewLine());
        // The break has been added by now, so an empty line still counts: "a", two line feeds and
        // "b" give text, break, break, text.
        if (line.empty()) continue;
        UIRichText node;
        node.InitAttr(tags);
        node.text = ToUtf16(line);
        for (UIRichText& piece : node.CalculateTextWidth(adjustment)) mRichNodeList.push_back(std::move(piece));
        if (node.HasBackground()) NeedAtlas(node.bgAtlas);
        mRelayoutByUser |= node.hasPosition;
    }
}

void UIRichlabel::TypeSetImage(const MiniHtmlParser::AtomList& tags) {
    UIRichImage node;
    node.InitAttr(tags);
    // Without a sprite there is no node, so CompleteImageSizes and the layout can rely on a first
    // entry in spriteList.
    if (node.spriteList.empty()) return;
    NeedAtlas(node.atlasName);
    mRelayoutByUser |= node.hasPosition;
    mRichNodeList.push_back(std::move(node));
}

void UIRichlabel::NeedAtlas(const std::string& name) {
    if (std::ranges::find(mAtlasList, name) == mAtlasList.end()) mAtlasList.push_back(name);
}

void UIRichlabel::CompleteImageSizes() {
    for (AnyRichNode& node : mRichNodeList) {
        UIRichImage* const image = std::get_if<UIRichImage>(&node);
        // A single zero is enough to replace both sides. An image marked up with width 64 and no
        // height takes both from its sprite: at a pixelSize of 1, a sprite of 31 by 20 gives 32 by
        // 20.
        if (!image || (image->width != 0 && image->height != 0)) continue;
        const Handle<UIAtlas> atlas = ResCommon::instance().getAtlas(nullptr, image->atlasName, nullptr, false);
        const UISpriteData* const sprite = atlas ? atlas->FindSprite(image->spriteList.front()) : nullptr;
        // Without its atlas or sprite the image keeps the size it has, and the layout goes ahead
        // with that.
        if (!sprite) continue;
        image->width = RoundUpToEven(atlas->pixelSize * sprite->GetFullSize().x);
        image->height = RoundUpToEven(atlas->pixelSize * sprite->GetFullSize().y);
    }
}

}  // namespace ferro

#pragma once

#include <map>

#include "ui/richtext/RichWidget.h"
#include "ui/richtext/UIRichNode.h"

namespace ferro {

enum class UIHAlign { UIAlign_AtDefault = -1, UIAlign_AtCenter = 0, UIAlign_AtLeft = 1, UIAlign_AtRight = 2 };

/// Shows markup: text in several fonts and styles, images and links, broken into lines within its width. It draws
/// nothing itself but places child widgets, at a panel update once the atlases that the text names are there.
class UIRichlabel final : public UIWidget {
    FERRO_OBJECT(UIRichlabel, UIWidget);

public:
    /// On a new object "Richlabel", at the next free depth under `parent`.
    static Handle<UIRichlabel> Create(Handle<GameObject> parent, std::optional<std::string> text, int width,
                                      int height);

    /// After each layout: the label, the width of its widest line, the sum of the lines' heights and their number.
    LuaFunction layoutCallback;

    /// With line feeds in place of "<br>".
    const std::string& GetText() const { return mText; }
    /// None is ignored. A text with a bad value is logged, and the one before stays on show.
    void SetText(std::optional<std::string> text);

    UIHAlign GetAlign() const { return mAlign; }
    void SetAlign(UIHAlign align) { mNeedReLayout |= std::exchange(mAlign, align) != align; }
    int GetLineInterval() const { return mLineInterval; }
    void SetLineInterval(int gap) { mNeedReLayout |= std::exchange(mLineInterval, gap) != gap; }
    /// Its children follow.
    void SetDepth(int depth) override;

    /// `callback` gets the object that was clicked and the "param" of its event tag.
    void AddCallback(int eventId, LuaFunction callback) { mCallbackList[eventId] = std::move(callback); }
    void RemoveCallback(int eventId) { mCallbackList.erase(eventId); }
    void NodeClickCallback(int eventId, Handle<GameObject> object, std::string param);

    const std::vector<AnyRichNode>& GetNodes() const { return mRichNodeList; }
    /// How many units of the node's text from `start` on go into `room`, keeping words whole where it can.
    int GetValidTextCount(const UIRichText& node, int start, int room) const;

private:
    struct UIRichLine {
        struct Entry {
            std::shared_ptr<RichWidget> widget;
            const UIRichNode* node;
            const UIRichText* text;  ///< The same node, unless it is an image.
        };

        void AddNode(Entry entry);

        std::vector<Entry> mLindeNode;
        int Width = 0;
        int Height = 0;
    };

    using Lines = std::vector<UIRichLine>;

    void OnUpdate() override;
    void OnDestroy() override;

    // UIRichlabel.cpp
    void RebuildNodes();
    void TypeSetText(std::u16string_view text, const MiniHtmlParser::AtomList& tags);
    void TypeSetImage(const MiniHtmlParser::AtomList& tags);
    void NeedAtlas(const std::string& name);
    void CompleteImageSizes();

    // UIRichlabelLayout.cpp
    void ReLayout();
    void HideAll();
    Lines GenerateLine();
    void AddImage(Lines& lines, const UIRichImage& node);
    bool AddText(Lines& lines, const UIRichText& node);
    void CreateLabelNode(UIRichLine& line, const UIRichText& node, std::u16string_view piece);
    void CreateNodeWidget(const UIRichLine& line, Vector2 origin);
    std::shared_ptr<RichWidget> getEmptyWidget(RichWidget::WidgetType type);

    std::string mText;
    UIHAlign mAlign = UIHAlign::UIAlign_AtCenter;
    int mLineInterval = 2;

    bool mDirty = true;
    bool mNeedReLayout = false;
    /// Counts the texts that were turned into nodes.
    uint64_t mTextsParsed = 0;
    /// A node has had a position of its own. From then on no line is broken.
    bool mRelayoutByUser = false;
    std::vector<AnyRichNode> mRichNodeList;
    std::vector<std::string> mAtlasList;
    std::vector<std::shared_ptr<RichWidget>> mWidgetList;
    std::map<int, LuaFunction> mCallbackList;
};

}  // namespace ferro

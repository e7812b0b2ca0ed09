#pragma once

#include <variant>

#include "ui/richtext/MiniHtmlParser.h"
#include "ui/toolkit/UIBasicSprite.h"
#include "ui/toolkit/WexoText.h"
#include "ui/tween/TweenLetters.h"

namespace ferro {

enum class UIVAlign { UIAlign_AtDefault = -1, UIAlign_AtCenter = 0, UIAlign_AtTop = 1, UIAlign_AtBottom = 2 };

/// What a run of text and an image of a rich label have in common. docs/scripting.md lists the tags.
/// The readers, and so InitAttr, throw DataError for a value that is not of its syntax.
struct UIRichNode {
    /// Sizes that the markup gives are cut to this.
    static constexpr int kLargestSide = 8192;

    /// "#RRGGBB" or "#RRGGBBAA"; white for a text of another length.
    static Color GetColorFromString(std::string_view text);
    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);

    int width = 0;
    int height = 0;
    UIVAlign align = UIVAlign::UIAlign_AtTop;

    int eventID = -1;  ///< Negative for none.
    std::string param;
    bool canScroll = false;
    bool scale = false;

    bool hasPosition = false;
    Vector3 position{0, 0, 0};
    int depth = -1;
};

struct UIRichText : UIRichNode {
    /// Reads the open tags of its segment, the outermost first.
    void InitAttr(const MiniHtmlParser::AtomList& tags);
    /// The node with its widths. Where the distance-field font lacks characters, it comes in pieces that take turns
    /// with the platform font; without its fonts, not at all. `adjustment` is the units of a pixel.
    std::vector<UIRichText> CalculateTextWidth(float adjustment) const;

    std::u16string text;
    std::vector<float> textSizeList;  ///< One for each 16-bit unit, or none.

    std::string dynamicFontName;
    std::string bitmapFontName;
    bool useBitmap = false;
    int fontSize = 18;
    FontStyle fontStyle = FontStyle::Normal;
    bool stroke = false;  ///< Struck through.
    bool underLine = false;
    Color color = Color::White();

    TextEffect effectStyle = TextEffect::None;
    Color effectColor{0.5f, 0.5f, 0.5f, 1};
    float effectSize = 6;
    float underlaySize = 1;
    float offsetX = 0, offsetY = 0;

    bool useGradient = false;
    Color topColor = Color::White(), bottomColor = Color::White();

    std::string bgAtlas, bgSprite;
    int bgWidth = -1, bgHeight = -1;  ///< The text's unless they are positive.

    bool tweenColor = false;
    float tweenColorDuration = 1;
    AnimationLetterOrder tweenColorType = AnimationLetterOrder::Forward;
    std::vector<Color> tweenColorList;

    bool tweenLetters = false;
    float tweenLettersDuration = 1;
    TweenType tweenLettersType = TweenType::Linear;
    UITweener::Style tweenLettersSl = UITweener::Style::PingPong;
    TweenLetters::AnimationProperties tweenLettersProp{.scale = {0, 0, 0}};

    bool HasBackground() const { return !bgAtlas.empty() && !bgSprite.empty(); }
};

struct UIRichImage : UIRichNode {
    UIRichImage() { align = UIVAlign::UIAlign_AtCenter; }

    void InitAttr(const MiniHtmlParser::AtomList& tags);

    std::string atlasName;
    std::vector<std::string> spriteList;  ///< Several are the frames of an animation.
    float interval = 0.333f;
    UIBasicSprite::Type fillType = UIBasicSprite::Type::Simple;
    bool ignoreBatch = false;
    bool isgray = false;
};

struct UIRichNewLine {};

using AnyRichNode = std::variant<UIRichText, UIRichImage, UIRichNewLine>;

}  // namespace ferro

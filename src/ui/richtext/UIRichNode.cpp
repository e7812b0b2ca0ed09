// What the tags mean.

#include "ui/richtext/UIRichNode.h"

#include <charconv>
#include <span>

#include "platform/engine/base/Text.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {
namespace {

using Atom = MiniHtmlParser::Atom;
using Value = const std::string&;
using Text = UIRichText;
using Image = UIRichImage;

// Throws, so the value at fault stops the whole node. The message reads, for example, "abc" is no
// whole number, with the text in quotes.
[[noreturn]] void Refuse(std::string_view text, std::string_view kind) {
    throw DataError(fmt::format("\"{}\" is no {}", text, kind));
}

void Read(std::string& field, Value value) {
    field = value;
}

void Read(int& field, Value value) {
    field = UIRichNode::ParseInt(value);
}

void Read(float& field, Value value) {
    field = UIRichNode::ParseFloat(value);
}

void Read(Color& field, Value value) {
    field = UIRichNode::GetColorFromString(value);
}

void Read(bool& field, Value value) {
    // Blanks around the word and its case do not matter, so " TRUE " is true. Other words and
    // numbers, such as "1", are refused and not taken for false.
    field = EqualsIgnoringCase(Trim(value), "true");
    if (!field && !EqualsIgnoringCase(Trim(value), "false")) Refuse(value, "boolean");
}

// Serves enums that have no overload of their own, which the markup writes as numbers. The
// overloads for UIVAlign and UIBasicSprite::Type take words instead; they win because a plain
// function is preferred to a template that fits equally well.
template <class Enum>
requires std::is_enum_v<Enum>
void Read(Enum& field, Value value) {
    field = static_cast<Enum>(UIRichNode::ParseInt(value));
}

/// A word that is not among `words` changes nothing.
template <class Enum>
void ReadWord(Enum& field, Value value, std::initializer_list<std::pair<std::string_view, Enum>> words) {
    for (const auto& [word, meaning] : words) {
        // The comparison is exact, unlike that for booleans: "Top" is not "top" and leaves the
        // field as it was.
        if (word == value) field = meaning;
    }
}

void Read(UIVAlign& field, Value value) {
    using enum UIVAlign;
    ReadWord(field, value, {{"top", UIAlign_AtTop}, {"bottom", UIAlign_AtBottom}, {"center", UIAlign_AtCenter}});
}

void Read(UIBasicSprite::Type& field, Value value) {
    using enum UIBasicSprite::Type;
    ReadWord(field, value, {{"simple", Simple}, {"sliced", Sliced}, {"tiled", Tiled}, {"filled", Filled}});
}

void ReadStrokeType(Text& node, Value value) {
    using enum TextEffect;
    const int copies = UIRichNode::ParseInt(value);
    // The number is rounded down to the nearest style: 12 gives Outline8, 16 to 31 give Outline16,
    // and all below 8, negative numbers included, give Outline.
    node.effectStyle = copies < 8 ? Outline : copies < 16 ? Outline8 : copies < 32 ? Outline16 : Outline32;
}

void ReadBitmapFont(Text& node, Value value) {
    node.bitmapFontName = value;
    // ShowText picks the dynamic name when bitmap fonts are switched off, so the name has to go
    // there as well to have an effect.
    if (UIHelper::OnlyUseDynamicFont) node.dynamicFontName = value;
}

// One row of the tables below: which function reads the value of this key in this tag. It is a
// plain function pointer, so a lambda without captures fits and the tables can be constexpr.
template <class Node>
struct Attribute {
    std::string_view tag;
    std::string_view key;
    void (*read)(Node& node, Value value);
};

// Makes a reader from a pointer to a member. The type of that member selects the Read overload, so
// changing a field's type also changes what the markup may write for it.
template <auto Member>
constexpr auto kInto = [](auto& node, Value value) { Read(node.*Member, value); };

template <auto Member>
constexpr auto kIntoLetters = [](Text& node, Value value) { Read(node.tweenLettersProp.*Member, value); };

// Reads one component of a vector: Axis 0 is x, 1 is y and 2 is z.
template <auto Member, int Axis>
constexpr auto kIntoAxis = [](Text& node, Value value) { Read((node.tweenLettersProp.*Member)[Axis], value); };

using Letters = TweenLetters::AnimationProperties;

// Understood for texts and images alike. The depth tag is not here, because ReadCommonTag handles
// it by itself.
constexpr Attribute<UIRichNode> kCommonAttributes[] = {
    {"event", "id", kInto<&UIRichNode::eventID>},
    {"event", "param", kInto<&UIRichNode::param>},
    {"event", "scroll", kInto<&UIRichNode::canScroll>},
    {"event", "scale", kInto<&UIRichNode::scale>},
    {"position", "x", [](UIRichNode& node, Value value) { node.position.x = UIRichNode::ParseInt(value); }},
    {"position", "y", [](UIRichNode& node, Value value) { node.position.y = UIRichNode::ParseInt(value); }},
};

// Tags and keys must match to the letter, so "druation" is what the markup has to write. Shadow
// and stroke share effectColor and effectSize, so the one read later decides. Each "color" of
// tweencolor adds to a list, while most other keys overwrite a field.
constexpr Attribute<Text> kTextAttributes[] = {
    {"font", "color", kInto<&Text::color>},
    {"font", "size", kInto<&Text::fontSize>},
    {"font", "name", kInto<&Text::dynamicFontName>},
    {"font", "bitmap", ReadBitmapFont},
    {"font", "align", kInto<&Text::align>},
    {"gradient", "top", kInto<&Text::topColor>},
    {"gradient", "bottom", kInto<&Text::bottomColor>},
    {"tweencolor", "druation", kInto<&Text::tweenColorDuration>},
    {"tweencolor", "type", kInto<&Text::tweenColorType>},
    {"tweencolor", "color", [](Text& node, Value value) { Read(node.tweenColorList.emplace_back(), value); }},
    {"tweenletter", "druation", kInto<&Text::tweenLettersDuration>},
    {"tweenletter", "type", kInto<&Text::tweenLettersType>},
    {"tweenletter", "style", kInto<&Text::tweenLettersSl>},
    {"tweenletter", "method", kIntoLetters<&Letters::animationOrder>},
    {"tweenletter", "overlap", kIntoLetters<&Letters::overlap>},
    {"tweenletter", "randomness",
     [](Text& node, Value value) { node.tweenLettersProp.randomDurations = UIRichNode::ParseInt(value) != 0; }},
    {"tweenletter", "randomx", kIntoAxis<&Letters::randomness, 0>},
    {"tweenletter", "randomy", kIntoAxis<&Letters::randomness, 1>},
    {"tweenletter", "rangex", kIntoAxis<&Letters::offsetRange, 0>},
    {"tweenletter", "rangey", kIntoAxis<&Letters::offsetRange, 1>},
    {"tweenletter", "posx", kIntoAxis<&Letters::pos, 0>},
    {"tweenletter", "posy", kIntoAxis<&Letters::pos, 1>},
    {"tweenletter", "rotx", kIntoAxis<&Letters::rot, 0>},
    {"tweenletter", "roty", kIntoAxis<&Letters::rot, 1>},
    {"tweenletter", "rotz", kIntoAxis<&Letters::rot, 2>},
    {"tweenletter", "scalex", kIntoAxis<&Letters::scale, 0>},
    {"tweenletter", "scaley", kIntoAxis<&Letters::scale, 1>},
    {"tweenletter", "scalez", kIntoAxis<&Letters::scale, 2>},
    {"tweenletter", "alpha", kIntoLetters<&Letters::alpha>},
    {"shadow", "color", kInto<&Text::effectColor>},
    {"shadow", "size", kInto<&Text::underlaySize>},
    {"shadow", "stroke", kInto<&Text::effectSize>},
    {"shadow", "offsetx", kInto<&Text::offsetX>},
    {"shadow", "offsety", kInto<&Text::offsetY>},
    {"stroke", "color", kInto<&Text::effectColor>},
    {"stroke", "size", kInto<&Text::effectSize>},
    {"stroke", "type", ReadStrokeType},
    {"bg", "atlas", kInto<&Text::bgAtlas>},
    {"bg", "sprite", kInto<&Text::bgSprite>},
    {"bg", "width", kInto<&Text::bgWidth>},
    {"bg", "height", kInto<&Text::bgHeight>},
};

// A "sprite" key may be repeated. Each one adds to the list in the order written, which is the
// order in which ShowImage takes them.
constexpr Attribute<Image> kImageAttributes[] = {
    {"sprite", "atlas", kInto<&Image::atlasName>},
    {"sprite", "sprite", [](Image& node, Value value) { node.spriteList.push_back(value); }},
    {"sprite", "width", kInto<&Image::width>},
    {"sprite", "height", kInto<&Image::height>},
    {"sprite", "interval", kInto<&Image::interval>},
    {"sprite", "align", kInto<&Image::align>},
    {"sprite", "type", kInto<&Image::fillType>},
    {"sprite", "ignoreBatch", kInto<&Image::ignoreBatch>},
    {"sprite", "isgray", kInto<&Image::isgray>},
};

/// The tags that switch something on by being there.
constexpr std::pair<std::string_view, bool Text::*> kSwitches[] = {{"gradient", &Text::useGradient},
                                                                   {"tweenletter", &Text::tweenLetters},
                                                                   {"u", &Text::underLine},
                                                                   {"s", &Text::stroke}};

template <class Node>
void ReadAttributes(Node& node, const Atom& tag, std::span<const Attribute<Node>> known) {
    // Attributes are applied in the order given, so of a size of 20 followed by a size of 24 in
    // one tag, 24 stays. One that has no row in the table is passed over without an error.
    for (const MiniHtmlParser::Attr& given : tag.attr_list) {
        for (const Attribute<Node>& attribute : known) {
            if (attribute.tag == tag.atom_name && attribute.key == given.key) attribute.read(node, given.value);
        }
    }
}

void ReadCommonTag(UIRichNode& node, const Atom& tag) {
    // Set by the tag itself, even if it has neither x nor y, and kept when further tags follow.
    node.hasPosition |= tag.atom_name == "position";
    ReadAttributes<UIRichNode>(node, tag, kCommonAttributes);
    if (tag.atom_name != "depth") return;
    // Here the first "value" of a tag counts, not the last: 3 followed by 5 gives 3. A depth tag
    // further in still replaces the depth of an outer one.
    const auto first = std::ranges::find(tag.attr_list, "value", &MiniHtmlParser::Attr::key);
    if (first != tag.attr_list.end()) Read(node.depth, first->value);
}

// Joins the bits of both styles, so bold around italic must give the number of BoldAndItalic, for
// which WithStyleCodes looks. Adding the same style twice changes nothing.
FontStyle Adding(FontStyle style, FontStyle more) {
    return static_cast<FontStyle>(static_cast<int>(style) | static_cast<int>(more));
}

}  // namespace

Color UIRichNode::GetColorFromString(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    // One leading unit, which is skipped unread, and then three or four pairs of hex digits. A
    // text of another length is white and no error.
    if (units.size() != 7 && units.size() != 9) return Color::White();
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Half of 7 is 3 and half of 9 is 4, so without a fourth pair alpha keeps its 255. "#ff8000"
    // gives 255, 128, 0, 255.
    for (size_t i = 0; i < units.size() / 2; ++i) {
        const std::string pair = ToUtf8(std::u16string_view(units).substr(1 + 2 * i, 2));
        const char* const end = pair.data() + pair.size();
        // Both digits must have been used up; "1g" stops after one and is refused.
        if (std::from_chars(pair.data(), end, bytes[i], 16).ptr != end) Refuse(text, "colour");
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
}

int UIRichNode::ParseInt(std::string_view text) {
    // Needs the namespace in front, since the bare name would find this very method.
    const std::optional<int> number = ferro::ParseInt(text);
    if (!number) Refuse(text, "whole number");
    return *number;
}

float UIRichNode::ParseFloat(std::string_view text) {
    const std::optional<double> number = ParseDouble(text);
    // Written as a negation so that NaN, which fails each comparison, is refused too, along with
    // numbers such as 1e39 that a float can't hold.
    if (!number || !(std::abs(*number) <= std::numeric_limits<float>::max())) Refuse(text, "number");
    return static_cast<float>(*number);
}

void UIRichText::InitAttr(const MiniHtmlParser::AtomList& tags) {
    dynamicFontName = bitmapFontName = UILabel::DefaultFontName();
    bool shadowSeen = false;
    // The outermost tag comes first, so what an inner tag sets replaces what an outer one set,
    // while switches and font styles add up.
    for (const auto& tag : tags) {
        const std::string& name = tag->atom_name;
        for (const auto& [word, flag] : kSwitches) this->*flag |= name == word;
        if (name == "b") fontStyle = Adding(fontStyle, FontStyle::Bold);
        if (name == "i") fontStyle = Adding(fontStyle, FontStyle::Italic);
        shadowSeen |= name == "shadow";
        if (name == "shadow" || name == "stroke") {
            // Has to come before ReadAttributes, so that the type of a stroke can replace this
            // style: inside a shadow, a stroke of type 8 ends as Outline8. Without a type, shadow
            // and stroke give OutlineAndShadow in either order.
            effectStyle = shadowSeen ? TextEffect::OutlineAndShadow : TextEffect::Outline;
        }
        // An inner tag starts a list of its own instead of adding to the colours of an outer one.
        if (name == "tweencolor") tweenColorList.clear();
        ReadAttributes<Text>(*this, *tag, kTextAttributes);
        ReadCommonTag(*this, *tag);
    }
    // A single colour leaves nothing to change to, so it starts no tween.
    tweenColor = tweenColorList.size() >= 2;
    height = fontSize = std::clamp(fontSize, 0, UILabel::kLargestFontSize);
    // Limited upwards alone: 0 or less stays and lets ShowBackground use the size of the text.
    bgWidth = std::min(bgWidth, kLargestSide);
    bgHeight = std::min(bgHeight, kLargestSide);
}

// Tags that concern text, such as "b" or "font", may surround an image and have no effect on it.
void UIRichImage::InitAttr(const MiniHtmlParser::AtomList& tags) {
    for (const auto& tag : tags) {
        ReadAttributes<Image>(*this, *tag, kImageAttributes);
        ReadCommonTag(*this, *tag);
    }
    width = std::min(width, kLargestSide);
    height = std::min(height, kLargestSide);
}

}  // namespace ferro

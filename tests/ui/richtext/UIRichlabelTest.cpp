/*
 * Runs markup through UIRichlabel and checks the nodes it becomes, the child labels and sprites
 * that are laid out, and the pixels on the screen. The fixture holds one label of 100 by 100
 * around the centre of its scene; a test hands it markup with Show and then reads TextNode, Lines
 * or PixelAt. Later tests hold back atlas callbacks, destroy the label and feed it random markup.
 */
#include <random>

#include "assets/ResCommon.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiContent.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/richtext/UIRichlabel.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/tween/TweenColorLetters.h"

namespace ferro {
namespace {

using testing::ElementsAre;

class UIRichlabelTest : public testing::Test {
protected:
    UIRichlabelTest() {
        content.AddAtlas("chat", {{"red", kRed, 15, 30}, {"blue", kBlue, 16, 16, 4}});
        rich->SetAlign(UIHAlign::UIAlign_AtLeft);
    }

    void Show(std::string markup) {
        rich->SetText(std::move(markup));
        RunFrames(1);
        UiContent::Settle();
    }

    template <class Widget>
    std::vector<Handle<Widget>> Shown() const {
        auto widgets = rich->GetGameObject().GetComponentsInChildren<Widget>();
        // A widget left of -5000 counts as put away and not as shown.
        std::erase_if(widgets, [](const auto& widget) { return widget->GetTransform().GetLocalPosition().x < -5000; });
        return widgets;
    }

    /// The texts of the labels, with "|" where the next lies lower.
    std::string Lines() const {
        // Keyed by minus y and then x, the map runs from the top line down and from left to right
        // within a line. Labels at the very same place would overwrite each other.
        std::map<std::pair<float, float>, std::string> byPlace;
        for (const Handle<UILabel> label : Shown<UILabel>()) {
            const Vector3 place = label->GetTransform().GetLocalPosition();
            byPlace[{-place.y, place.x}] = label->GetProcessedText();
        }
        std::string text;
        float last = 0;
        for (const auto& [place, piece] : byPlace) {
            // The exchange stands first so that it runs for each piece and last keeps up, even
            // while text is still empty and no bar may be written.
            text += (std::exchange(last, place.first) != place.first && !text.empty() ? "|" : "") + piece;
        }
        return text;
    }

    const UIRichText& TextNode(size_t index) const { return std::get<UIRichText>(rich->GetNodes().at(index)); }

    UiContent content;
    LogCapture log;
    UiScene ui{200, 200};
    Handle<UIRichlabel> rich = UIRichlabel::Create(ui.rootObject, "", 100, 100);
};

TEST_F(UIRichlabelTest, InnerTagsOverrideOuterOnes) {
    Show(
        "<font size='30' color='#ff000080'><i>a<font size=' +12 ' color='red'><b>b</b></font></i></font>"
        "<shadow><stroke>c</stroke><stroke type='8'>d</stroke></shadow><tweencolor color='#ffffff'>e</tweencolor>"
        "<depth value='3' value='x'>f国g</depth><x/>");
    // Eight nodes: a to e, then f, 国 and g apart, since the Chinese character gets a node of its
    // own. The self-closing x adds none.
    ASSERT_EQ(rich->GetNodes().size(), 8);
    EXPECT_EQ(TextNode(0).color, (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(TextNode(0).fontSize, 30);
    // The inner font wins even with a colour that is no hex value: red gives white here, not the
    // outer colour. The size accepts the spaces and the plus sign around 12.
    EXPECT_EQ(TextNode(1).color, Color::White());
    EXPECT_EQ(TextNode(1).fontSize, 12);
    EXPECT_EQ(TextNode(1).fontStyle, FontStyle::BoldAndItalic);
    EXPECT_EQ(TextNode(2).effectStyle, TextEffect::OutlineAndShadow);
    EXPECT_EQ(TextNode(3).effectStyle, TextEffect::Outline8);
    EXPECT_FALSE(TextNode(4).tweenColor);
    EXPECT_THAT((std::array{TextNode(5).depth, TextNode(6).depth, TextNode(7).depth}), ElementsAre(4, 3, 4));
    EXPECT_FALSE(TextNode(6).useBitmap);
}

TEST_F(UIRichlabelTest, EveryTagShowsWithBothFonts) {
    const std::pair<const char*, bool> tags[] = {
        {"b", false},
        {"i", false},
        {"u", false},
        {"s", false},
        {"tweenletter posy='9'", false},
        {"font color='#00ff00'", true},
        {"gradient top='#00ff00' bottom='#00e000'", true},
        {"tweencolor color='#00ff00' color='#00e000'", true},
        {"stroke color='#00ff00' size='2'", true},
        {"shadow color='#00ff00' stroke='2' offsetx='3' offsety='-3'", true},
    };
    for (const char* text : {"H", "国"}) {
        Show(fmt::format("<font size='48'>{}</>", text));
        const Image plain = Screen::Capture();
        for (const auto& [tag, green] : tags) {
            Show(fmt::format("<font size='48'><{}>{}</></>", tag, text));
            const Image tagged = Screen::Capture();
            EXPECT_FALSE(tagged.pixels == plain.pixels) << tag << text;
            // The second colour, 00e000, is 224 / 255 or about 0.88 in green, near enough to full
            // green for the count to hold wherever the tween or gradient is caught.
            EXPECT_EQ(CountPixels(tagged, kGreen, 0.2f) > 30, green) << tag << text;
        }
    }
}

TEST_F(UIRichlabelTest, BreaksLines) {
    // The label is 100 wide and a Chinese character 18, so five take 90 and a sixth would need
    // 108. A word too long for a line is cut inside, and a character of size 200 ends the text, so
    // that b is missing too. With a position tag the words stay on one line, and the dot at y -90
    // counts as the lower one.
    const std::pair<const char*, const char*> cases[] = {
        {"hello wonderful", "hello |wonderful"},
        {"a mmmmmmmm", "a |mmmmm|mmm"},
        {"一二三四五六七", "一二三四五|六七"},
        {"a<br>b\\nc", "a|b|c"},
        {"a<font size='200'>国</font>b", "a"},
        {"a<sprite atlas='chat' sprite='red' width='101' height='9'/>b", "a|b"},
        {"", ""},
        {"<position x='0' y='-90'>.</position>hello wonderful", "hello wonderful|."},
    };
    for (const auto& [markup, lines] : cases) {
        Show(markup);
        EXPECT_EQ(Lines(), lines);
    }
}

TEST_F(UIRichlabelTest, SkipsATextWithoutWidthsOnAFullLine) {
    // 2 for the image and 99 for the character fill the 101 exactly, so x meets a line without any
    // room.
    rich->SetWidth(101);
    Show(
        "<sprite atlas='chat' sprite='red' width='2' height='2'/><font size='99'>国</font>"
        "<font bitmap='' name='artfont'>x</font><br>y");
    EXPECT_EQ(Lines(), "国|y");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UIRichlabelTest, PlacesImagesAndBackgroundsOnceTheirAtlasIsThere) {
    rich->SetDepth(10);
    Show(
        "<sprite atlas='chat' sprite='red'/><font align='bottom'><bg atlas='chat' "
        "sprite='blue'>一</bg></font><br><br>b");
    // The image is 15 by 30 and starts at the corner (-50, 50), so its middle is near (-42, 35).
    EXPECT_THAT(ui.PixelAt(-42, 35), IsColor(kRed));
    EXPECT_THAT(ui.PixelAt(-25, 22), IsColor(kBlue));
    const Handle<UILabel> backed = Shown<UILabel>().at(0);
    EXPECT_EQ(backed->GetTransform().GetLocalPosition(), Vector3(-50 + 16 + 9, 50 - 30 + 9, 0));
    // Each line adds 2 to its height: the first is as high as the image, 30, the empty one 18, and
    // half of 18 leads to the middle of the third.
    EXPECT_EQ(Shown<UILabel>().at(1)->GetTransform().GetLocalPosition().y, 50 - (30 + 2) - (18 + 2) - 9);

    rich->SetDepth(20);
    EXPECT_EQ(backed->GetDepth(), 22);
    EXPECT_EQ(backed->GetGameObject().GetComponentInChildren<UISprite>()->GetDepth(), 20);

    rich->SetAlign(UIHAlign::UIAlign_AtRight);
    UiContent::Settle();
    // The line is 16 + 18 = 34 wide, so right-aligned it starts at 16 and the image reaches from
    // there to 31.
    EXPECT_THAT(ui.PixelAt(24, 35), IsColor(kRed));
}

TEST_F(UIRichlabelTest, AnImageWithSeveralSpritesIsAnimated) {
    Show("<sprite atlas='chat' sprite='red' sprite='blue' interval='0.1'/>");
    int red = 0, blue = 0;
    for (int i = 0; i < 12; ++i) {
        // Each frame is longer than the interval of 0.1, so the picture changes about once a
        // frame: some 6 of 12 for each colour, and 4 leaves room.
        RunFrameOf(0.11);
        red += ui.PixelAt(-42, 35).r > 0.9f;
        blue += ui.PixelAt(-42, 35).b > 0.9f;
    }
    EXPECT_GE(red, 4);
    EXPECT_GE(blue, 4);
}

TEST_F(UIRichlabelTest, ABadValueLeavesTheTextBefore) {
    Show("good");
    for (const char* tag : {"font size='1.5'", "font color='#12345g'", "font color='#-1-1-1'", "stroke size='1,5'",
                            "stroke size='1e99'", "stroke size='nan'", "event scale='1'"}) {
        log.Clear();
        Show(fmt::format("new<{}>x</>", tag));
        // Even the word before the bad tag must not show: the text is refused as a whole.
        EXPECT_EQ(Lines(), "good") << tag;
        EXPECT_EQ(log.Count("has a bad value"), 1) << tag;
    }
}

TEST_F(UIRichlabelTest, TheAtlasesOfAnOlderTextDoNotShowTheNewOne) {
    Show("first");
    std::vector<voidDelegate> held;
    ResCommon::instance().getAtlases = [&](const std::vector<std::string>&, voidDelegate done) {
        held.push_back(std::move(done));
    };
    for (const char* markup : {"<sprite atlas='chat' sprite='red'/>a", "b<font size='x'>c</font>", "d"}) {
        rich->SetText(markup);
        RunFrames(1);
    }
    ASSERT_EQ(held.size(), 2);
    // Only the first and the last text asked for atlases, the middle one being refused for its
    // size. This answer belongs to the first, which is no longer the current text, so it must
    // change nothing.
    held[0]();
    RunFrames(1);
    EXPECT_EQ(Lines(), "first");
    held[1]();
    RunFrames(1);
    EXPECT_EQ(Lines(), "d");
}

TEST_F(UIRichlabelTest, ADestroyedLabelLeavesItsWidgetsCleanToTheNext) {
    Show("<event id='1'><tweencolor color='#ff0000' color='#0000ff'>a</tweencolor></event>");
    const Handle<UILabel> child = Shown<UILabel>().at(0);
    DestroyImmediate(rich->GetGameObject());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetTransform().GetParent()->GetName(), "RichWidgetPool");

    rich = UIRichlabel::Create(ui.rootObject, "b", 100, 100);
    RunFrames(2);
    EXPECT_THAT(Shown<UILabel>(), ElementsAre(child));
    // The event tag had set a click handler and the tween a colour; b has neither tag, so the
    // reused child must have lost both.
    EXPECT_FALSE(child->GetComponent<UIEventListener>()->onClick);
    EXPECT_EQ(child->GetGeometry().cols[0], Color32::From(Color::White()));

    DestroyImmediate(ui.rootObject);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UIRichlabelTest, RandomMarkupDoesNoHarm) {
    const std::vector<std::string_view> tags = {"font",       "b",           "u",     "stroke", "shadow", "gradient",
                                                "tweencolor", "tweenletter", "event", "depth",  "bg",     "sprite"};
    const std::vector<std::string_view> keys = {"size",  "type",   "druation", "id",    "value",   "width", "height",
                                                "style", "method", "overlap",  "alpha", "offsetx", "posx",  "interval"};
    const std::vector<std::string_view> values = {"0",          "1",           "-1",    "7",   "40",
                                                  "2147483647", "-2147483648", "1e-30", "3e38"};
    const std::vector<std::string_view> scraps = {"word ", "国", "😀",   "\xff", "<",   "</", ">",
                                                  "'",     "\\", "\\n", "<br>", "[b]", "\t"};
    std::mt19937 random(7);
    const auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    // Each level ends in a scrap or opens a tag with up to two parts inside, so depth 4 makes at
    // most 1 + 2 + 4 + 8 = 15 such tags.
    const std::function<std::string(int)> make = [&](int depth) {
        if (depth == 0 || random() % 4 == 0) return std::string(pick(scraps));
        std::string markup = fmt::format("<{} atlas='chat' sprite='blue' color='#ff0000' color='#00ff00'", pick(tags));
        for (int i = random() % 3; i > 0; --i) markup += fmt::format(" {}='{}'", pick(keys), pick(values));
        if (random() % 5 == 0) return markup + "/>";
        markup += ">" + make(depth - 1);
        return markup + make(depth - 1) + "</>";
    };
    for (int round = 0; round < 150; ++round) {
        rich->SetWidth(2 + random() % 300);
        rich->SetText(make(4));
        RunFrames(2);
    }
    // This also holds for an empty list: refused values are the one kind of error allowed, but
    // none is required.
    EXPECT_THAT(log.Errors(), testing::Each(testing::HasSubstr("has a bad value")));
}

}  // namespace
}  // namespace ferro

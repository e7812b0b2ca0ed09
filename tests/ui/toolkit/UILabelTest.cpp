/*
 * Checks how labels choose fonts, break and fit text, place carets, and turn letters into coloured
 * quads and draw calls. Text takes one of two routes: a distance field font where it has the
 * letters, or a TrueType font whose texture grows on demand, and many cases run through both.
 * Results are read from the label's geometry, with four vertices a quad, or by counting pixels of
 * a colour on the captured screen. Setters only mark a label, so a frame must run before geometry
 * or pixels are read.
 */
#include "assets/ResCommon.h"
#include "platform/engine/render/Screen.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiScene.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UILabelSDFExt.h"

namespace ferro {
namespace {

using Effect = UILabel::Effect;
using Overflow = UILabel::Overflow;

class UILabelTest : public testing::Test {
protected:
    Handle<UILabel> Add(std::string text, int size = 20) { return UILabel::Create(ui.rootObject, text, size); }

    Handle<UILabel> AddBox(std::string text, Overflow overflow, int width, int height) {
        const Handle<UILabel> label = Add(text);
        label->SetOverflowMethod(overflow);
        label->SetDimensions(width, height);
        return label;
    }

    // Bundles are found by path, so the name must match what the loader asks for: a font called
    // "title" comes from gui/Font/title.ferro3d.
    void Ship(const std::string& name, const TestFiles& files) {
        client.package.Write("assetbundle/android/" + name, MakeBundle(files, name));
    }

    // Runs a frame first, so changes made just before the call are already in the picture.
    static int CountDrawn(Color color) {
        RunFrames(1);
        return CountPixels(Screen::Capture(), color, 0.1f);
    }

    BundlePackage client;
    LogCapture log;
    UiScene ui{200, 100};
};

TEST_F(UILabelTest, DrawsWithoutContentAndChoosesItsFontByItsText) {
    const Handle<UILabel> label = Add("Hello", 40);
    label->SetColor(kRed);
    EXPECT_TRUE(label->GetBitmapFont());
    EXPECT_GT(CountDrawn(kRed), 300);

    // One letter that the bitmap font lacks moves the whole label to the default TrueType font;
    // text without such letters moves it back.
    label->SetText("Hello 世界");
    EXPECT_FALSE(label->GetBitmapFont());
    EXPECT_EQ(label->GetTrueTypeFont(), UILabel::GetDefaultFont());
    EXPECT_GT(CountDrawn(kRed), 300);

    label->SetText("two\nlines");
    EXPECT_TRUE(label->GetUseBitmapFont());
    // Two lines at size 40.
    EXPECT_EQ(label->GetHeight(), 80);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UILabelTest, FontsComeFromTheirBundlesOnceAndFailuresFallBack) {
    Ship("gui/Font/title.ferro3d", {{"title.font.json", "{}"}});
    // This bundle opens but holds no font, which is a different failure from a missing bundle.
    Ship("gui/Font/hollow.ferro3d", {{"hollow.txt", "no font"}});
    const Handle<UILabel> label = UILabel::Create(ui.rootObject, "abc", 20, "title");
    ASSERT_TRUE(label->GetTrueTypeFont());
    EXPECT_EQ(label->GetTrueTypeFont()->GetName(), "title");
    // A label with a font of its own that loaded is not switched by its text.
    EXPECT_FALSE(label->AutoChangeFont(true));

    label->SetFontName("hollow");
    EXPECT_FALSE(UILabel::GetDynamicFont("hollow"));
    EXPECT_EQ(label->GetTrueTypeFont(), UILabel::GetDefaultFont());
    // The font was asked for by the label and again directly, yet the failure is logged once: a
    // failed load is remembered, not repeated.
    EXPECT_EQ(log.Count("[keypath] DynamicFont hollow Load failed"), 1);
    EXPECT_EQ(log.Count("[keypath] GetSDFFont Font not exist hollow"), 1);
    EXPECT_EQ(log.Count("[keypath] DynamicFont title Load Success"), 1);

    // The bundle does exist where gui/Font/../outside leads, so a null here shows that the name
    // itself is refused and not merely not found.
    Ship("gui/outside.ferro3d", {{"outside.font.json", "{}"}});
    EXPECT_FALSE(UILabel::GetDynamicFont("../outside"));
    EXPECT_TRUE(log.Has("Font not exist, fontName = ../outside"));

    UILabel::ForceDefaultFontName("absent");
    EXPECT_FALSE(UILabel::GetDefaultFont());
    EXPECT_TRUE(log.Has("DefaultFont load error!"));
}

TEST_F(UILabelTest, ArtFontShowsItsOwnColoursAndNoEffect) {
    const Handle<UILabel> label = Add("", 33);
    label->useArtFont = true;
    label->SetFontName("artfont");
    label->SetEffectStyle(Effect::Outline);
    label->SetText("+12");
    EXPECT_EQ(label->GetWidth(), 76);
    EXPECT_GT(CountDrawn({1, 0.73f, 0.31f}), 100);
    // Three letters of four vertices. An outline made of copies would add more, so the effect set
    // above is ignored for art fonts.
    EXPECT_EQ(label->GetGeometry().verts.size(), 12);
}

// At size 20 a width of 102 holds five Chinese letters. In the fourth case the comma would open
// the second line, so 五 goes down with it. Known codes vanish from the processed text, while the
// unknown [x] stays as written.
TEST_F(UILabelTest, WrapsAtWordsAndBetweenChineseCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"one two three", "one two \nthree"},
        {"mmmmmmm", "mmmmm\nmm"},
        {"一二三四五六七", "一二三四五\n六七"},
        {"一二三四五，六", "一二三四\n五，六"},
        {"[ff0000]a[-] [b]b[/b] [x]\n\nc", "a b [x]\n\nc"},
    };
    for (const auto& [text, lines] : cases) {
        const Handle<UILabel> label = AddBox(text, Overflow::ResizeHeight, 102, 10);
        EXPECT_EQ(label->GetProcessedText(), lines);
        // The box starts 10 high and grows to 20 for each line, counting empty lines too.
        EXPECT_EQ(label->GetHeight(), 20 * (1 + std::ranges::count(std::string_view(lines), '\n')));
    }
}

TEST_F(UILabelTest, OverflowShrinksClampsOrResizes) {
    const char* const text = "一二三四五六七八";
    const Handle<UILabel> shrunk = AddBox(text, Overflow::ShrinkContent, 100, 20);
    EXPECT_EQ(shrunk->GetProcessedText(), text);
    // Eight letters must share 100 units: 8 * 12 = 96 fits and 8 * 13 = 104 does not. Two lines of
    // 13 would need 26 of the 20 units of height.
    EXPECT_EQ(shrunk->GetFinalFontSize(), 12);
    shrunk->MakePixelPerfect();
    EXPECT_EQ(shrunk->GetFinalFontSize(), 20);

    // Wrapping comes first: two lines fit at the full size.
    const Handle<UILabel> wrapped = AddBox(text, Overflow::ShrinkContent, 100, 45);
    EXPECT_EQ(wrapped->GetFinalFontSize(), 20);
    EXPECT_EQ(wrapped->GetProcessedText(), "一二三四五\n六七八");
    wrapped->SetText("Four short words that must shrink to fit in three lines");
    EXPECT_LE(wrapped->GetPrintedSize().x, 100);
    EXPECT_LE(wrapped->GetPrintedSize().y, 45);
    EXPECT_GT(wrapped->GetFinalFontSize(), 8);

    // Three letters of 20 fit across and two lines fit in 45, so the last two letters are dropped.
    EXPECT_EQ(AddBox(text, Overflow::ClampContent, 60, 45)->GetProcessedText(), "一二三\n四五六");

    const Handle<UILabel> free = AddBox(text, Overflow::ResizeFreely, 60, 45);
    free->SetSpacingX(2);
    // Spacing goes between letters only, which makes seven gaps for eight letters. The 60 by 45
    // box is ignored.
    EXPECT_EQ(free->GetLocalSize(), Vector2(8 * 20 + 7 * 2, 20));
}

TEST_F(UILabelTest, CaretPlacesFollowTheAlignmentAndLeadBackToTheirIndices) {
    const Handle<UILabel> label = AddBox("一二三四五[b]六", Overflow::ResizeHeight, 90, 40);
    // Four letters fill 80 of the 90 units, and 五六 go to the second line. Left starts at -45, so
    // the fourth letter is at -45 + 60 = 15. Centred, the lines start at -40 and -20. Justified
    // pushes the fourth letter to 45 - 20 = 25 but leaves the last line at the left.
    const std::tuple<UILabel::Alignment, float, float> cases[] = {{UILabel::Alignment::Left, 15, -45},
                                                                  {UILabel::Alignment::Automatic, 20, -20},
                                                                  {UILabel::Alignment::Right, 25, 5},
                                                                  {UILabel::Alignment::Justified, 25, -45}};
    for (const auto& [alignment, fourth, fifth] : cases) {
        label->SetAlignment(alignment);
        EXPECT_EQ(label->GetCaretRect(3), (Rect{fourth, 0, 0, 20}));
        EXPECT_EQ(label->GetCaretRect(4), (Rect{fifth, -20, 0, 20}));
        // Indices count characters of the raw text, codes included: [b] takes 5 to 7 and 六 is 8.
        // Places inside the code are left out because they coincide with a neighbour's and could
        // not lead back to themselves.
        for (const int index : {0, 3, 4, 8, 9}) {
            const Rect caret = label->GetCaretRect(index);
            EXPECT_EQ(label->GetCharacterIndexAtPosition({caret.x + 1, caret.y + 10}), index);
        }
    }
    // The range covers 三四 on the first line and 五 on the second, hence one rectangle for each
    // line.
    EXPECT_EQ(label->GetSelectionRects(2, 5).size(), 2);
}

TEST_F(UILabelTest, CodesColourAndStyleTheirLetters) {
    // Colours stack: [-] returns to the one before, so "c" is green again and "d" has the label's
    // own white. The last two digits of an eight-digit code are alpha, 0x80 being 128.
    const Handle<UILabel> label = Add("[00ff00]a[0000ff80]b[-]c[-][b]d[/b][u][s] ");
    RunFrames(1);
    const UIGeometry& geometry = label->GetGeometry();
    EXPECT_EQ(geometry.cols[0], (Color32{0, 255, 0, 255}));
    EXPECT_EQ(geometry.cols[4], (Color32{0, 0, 255, 128}));
    EXPECT_EQ(geometry.cols[8], geometry.cols[0]);
    EXPECT_EQ(geometry.cols[12], (Color32{255, 255, 255, 255}));
    // Three plain letters, four quads for the bold one, and one quad each for underline and
    // strike. The space itself has none.
    EXPECT_EQ(geometry.verts.size(), 4 * (3 + 4 + 2));

    WexoText::boldUseShader = true;
    // The switch is static and labels do not watch it, so the label must be told to fill again.
    label->MarkAsChanged();
    RunFrames(1);
    // With the shader the bold letter needs one quad, and a negative second coordinate marks it as
    // bold.
    EXPECT_EQ(geometry.verts.size(), 4 * (3 + 1 + 2));
    EXPECT_LT(geometry.uv2s[12].y, 0);
}

TEST_F(UILabelTest, AGradientRunsDownEachLine) {
    const Handle<UILabel> label = Add("H\nH");
    label->SetApplyGradient(true);
    label->SetGradientTop(kRed);
    label->SetGradientBottom(kBlue);
    RunFrames(1);
    const UIGeometry& geometry = label->GetGeometry();
    ASSERT_EQ(geometry.verts.size(), 8);
    // The gradient spans the line, of which a letter covers most.
    for (int vertex = 0; vertex < 4; ++vertex) {
        // Vertices 0 and 1, and likewise 2 and 3, differ in height, so flipping the lowest bit
        // finds the one to compare with.
        const bool top = geometry.verts[vertex].y > geometry.verts[vertex ^ 1].y;
        const Color seen = geometry.cols[vertex].ToColor();
        EXPECT_GT(top ? seen.r : seen.b, 0.8f) << vertex;
        EXPECT_LT(top ? seen.b : seen.r, 0.2f) << vertex;
        // The second line repeats the first one's colours: the gradient starts anew on each line
        // instead of running through the block.
        EXPECT_EQ(geometry.cols[vertex + 4], geometry.cols[vertex]) << vertex;
    }
}

TEST_F(UILabelTest, EveryEffectShowsWithEveryKindOfFont) {
    const Handle<UILabel> label = Add("", 48);
    label->SetEffectColor(kGreen);
    label->SetColor(kRed);
    label->SetEffectDistance({3, -3});
    label->SetEffectUnderlayDilate(3);
    label->SetEffectOutlineDilate(2);
    for (const bool byShader : {false, true}) {
        WexoText::outlineUseShader = byShader;
        // "HH" stays with the distance field font, while 国 forces the TrueType one.
        for (const char* text : {"HH", "H国"}) {
            for (const Effect effect :
                 {Effect::Shadow, Effect::Outline, Effect::Outline32, Effect::OutlineAndShadow, Effect::None}) {
                SCOPED_TRACE(fmt::format("{} {} {}", byShader, text, static_cast<int>(effect)));
                label->SetText(text);
                label->SetEffectStyle(effect);
                // Comparing two truths checks both directions: effects must show green, and None
                // must leave hardly any behind.
                EXPECT_EQ(CountDrawn(kGreen) > 30, effect != Effect::None);
                EXPECT_GT(CountDrawn(kRed), 300);
            }
        }
    }
    label->SetEffectStyle(Effect::Outline);
    RunFrames(1);
    // The loop leaves "H国" with the outline shader on, so two quads suffice.
    EXPECT_EQ(label->GetGeometry().verts.size(), 8);
    label->SetEffectStyle(Effect::OutlineAndShadow);
    RunFrames(1);
    // Outline and shadow together still work by copies here: each letter is laid 17 times.
    EXPECT_EQ(label->GetGeometry().verts.size(), 8 * 17);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UILabelTest, DistanceFieldLabelsShareADrawCallThatThenRests) {
    Add("plain");
    Add("outlined")->SetEffectStyle(Effect::Outline);
    const Handle<UILabel> last = Add("plain");
    RunFrames(2);
    last->SetEffectStyle(Effect::Shadow);
    last->SetText("shadowed");
    RunFrames(2);
    // Plain, outlined and shadowed labels share one material, so the effect must travel with the
    // vertices and not with the material.
    ASSERT_EQ(ui.rootPanel->GetDrawCalls().size(), 1);
    const int fills = last->GetDrawCall()->GetFillCount();
    // Frames without a change must not fill the draw call again.
    RunFrames(3);
    EXPECT_EQ(last->GetDrawCall()->GetFillCount(), fills);

    // The letter moves this label to the TrueType font, whose texture cannot share the draw call.
    last->SetText("国");
    RunFrames(1);
    EXPECT_EQ(ui.rootPanel->GetDrawCalls().size(), 2);
}

TEST_F(UILabelTest, DistanceFieldGlyphsFollowTheTuning) {
    WexoText text;
    text.bitmapFont = UILabel::GetSDFFont("semibold_sdf", false).Get();
    text.SetSize(48);
    const SdfGlyph& h = *text.bitmapFont->sdfFontAsset->FindGlyph(U'H');
    EXPECT_FLOAT_EQ(text.GetGlyphWidth(U'H'), h.xAdvance * 0.7f * 2);
    // A thin space has no width of its own here but half that of a normal space, and a letter
    // missing from the font measures 0.
    EXPECT_FLOAT_EQ(text.GetGlyphWidth(U'\u2009'), text.GetGlyphWidth(U' ') / 2);
    EXPECT_EQ(text.GetGlyphWidth(U'国'), 0);

    // Taken while no material is set, so these edges carry no room for an effect and serve as the
    // base for the comparison below.
    const Vector4 bare = text.GetGlyph(U'H')->edges;
    text.curSDFMat = text.bitmapFont->GetMaterial().Get();
    text.effectStyle = Effect::Shadow;
    UILabelSDFExt::baselineCorrection += 1;
    // Both ends grow by this margin, about 12.7 units at size 48. The raised baseline correction
    // then takes about 2.4 back from the w edge.
    const float scale = 24.f / 34, margin = (1 + 8) * scale * 2;
    EXPECT_FLOAT_EQ(text.GetGlyphWidth(U'H'), h.xAdvance * 0.7f * 2 * 1.001f);
    EXPECT_NEAR(text.GetGlyph(U'H')->edges.x, bare.x - margin, 1e-3);
    EXPECT_NEAR(text.GetGlyph(U'H')->edges.w, bare.w + margin - (scale + scale * scale) * 2, 1e-3);
}

TEST_F(UILabelTest, TextStaysRightInTheFrameInWhichTheFontTextureIsRebuilt) {
    const Handle<UILabel> label = Add("国", 40);
    label->SetColor(kRed);
    const int before = CountDrawn(kRed);

    // Out of sight, in a later panel, and asking for its characters only from inside the panel update.
    const Handle<UILabel> greedy = UILabel::Create(ui.AddPanel()->GetGameObject(), "国", 100);
    // One frame with a single letter settles the texture, so that its width is a fair base for the
    // growth checked at the end.
    greedy->GetTransform().SetLocalPosition({0, 500, 0});
    RunFrames(1);
    const int side = label->GetMainTexture()->GetWidth();
    // Setting the text silently keeps the label from asking for letters at once. It asks while its
    // panel fills, after the first panel is done, and the new texture makes the coordinates of the
    // first label stale in that same frame.
    greedy->SilenceSetText("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往");
    greedy->MarkAsChanged();
    EXPECT_EQ(CountDrawn(kRed), before);
    EXPECT_GT(label->GetMainTexture()->GetWidth(), side);
}

TEST_F(UILabelTest, IsCutByAClippingPanelWithEachShader) {
    WexoText::outlineUseShader = true;
    const Handle<UILabel> label = UILabel::Create(ui.AddPanel(20)->GetGameObject(), "", 60);
    label->SetColor(kRed);
    for (const auto& [text, effect] :
         {std::pair("MMM", Effect::None), {"国国国", Effect::None}, {"国国国", Effect::Outline}}) {
        label->SetText(text);
        label->SetEffectStyle(effect);
        // The window is 20 by 20, so 400 pixels is the limit. Letters of size 60 would cover far
        // more if a shader failed to clip.
        EXPECT_THAT(CountDrawn(kRed), testing::AllOf(testing::Gt(10), testing::Lt(400)));
    }
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro

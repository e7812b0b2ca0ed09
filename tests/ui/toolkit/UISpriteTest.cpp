/*
 * Checks the layouts, fills, atlases, shaders and frame animations of sprites by reading the
 * screen. The fixture ships two atlases, one of plain colours and one of nine coloured patches,
 * whose sprites are cut along the colour borders. Picture samples a sprite of 48 by 48 units as
 * six rows of six letters, so an expected layout can be written as text. Atlases load in the
 * background, so a sprite must settle before its size, texture or pixels mean anything.
 */
#include "platform/engine/scene/Template.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiContent.h"
#include "support/UiScene.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIExFrameASprite.h"

namespace ferro {
namespace {

using Type = UISprite::Type;
using Direction = UISprite::FillDirection;
using Part = UISprite::AdvancedType;

// Six by six pixels, so that a border of two cuts it along its colours.
constexpr std::string_view kPatches[] = {"rgb", "cwm", "ykr"};

// A dot is black like the background, so it stands for a cell where nothing was drawn. An unknown
// letter throws.
Color ColorOf(char letter) {
    const std::map<char, Color> colors = {{'r', kRed},      {'g', kGreen},        {'b', kBlue},
                                          {'c', {0, 1, 1}}, {'m', {1, 0, 1}},     {'y', {1, 1, 0}},
                                          {'w', {1, 1, 1}}, {'k', {0.5, 0.5, 0}}, {'.', {0, 0, 0}}};
    return colors.at(letter);
}

class UISpriteTest : public testing::Test, public UiContent, public UiScene {
protected:
    UISpriteTest() {
        camera->clearMode = ClearMode::SolidColor;
        camera->backgroundColor = Color::Black();
        AddAtlas("common", {{"red", kRed, 20, 10}, {"green", kGreen}, {"frame", kBlue, 16, 16, 5}});

        Image patches{6, 6, {}};
        // Pixels are stored from the bottom row up, so the last string goes in first. Twelve
        // pixels make two rows, and two neighbouring pixels share a letter.
        for (int i = 0; i < 36; ++i) patches.pixels.push_back(Color32::From(ColorOf(kPatches[2 - i / 12][i % 6 / 2])));
        AddBundle("gui/Atlas/patches.ferro3d", {{"patches.png", std::string(AsText(patches.EncodePng()))},
                                                {"patches.atlas.json", R"({"pixelSize": 4, "sprites": [
            {"name": "plain", "width": 6, "height": 6},
            {"name": "top", "width": 6, "height": 2},
            {"name": "white", "x": 2, "y": 2, "width": 2, "height": 2},
            {"name": "padded", "x": 2, "y": 2, "width": 2, "height": 2, "paddingLeft": 4, "paddingTop": 1},
            {"name": "framed", "width": 6, "height": 6,
             "borderLeft": 2, "borderRight": 2, "borderTop": 2, "borderBottom": 2},
            {"name": "capped", "width": 6, "height": 6, "borderTop": 2}]})"}});
    }

    Handle<UISprite> AddSprite(const char* atlas, const char* name) {
        return UISprite::Create("sprite", rootObject, atlas, name);
    }

    /// Of 48 by 48 units, which Picture shows as six rows of six.
    Handle<UISprite> AddPatches(const char* name) {
        const Handle<UISprite> sprite = AddSprite("patches", name);
        // Otherwise the load would set the sprite to its own size and undo the 48 by 48 given on
        // the next line.
        sprite->PerfectAfterLoad = false;
        sprite->SetDimensions(48, 48);
        Settle();
        // The texture exists only after settling. Without point sampling the colours would blend
        // at the patch borders and match no letter.
        sprite->GetMainTexture()->SetFilter(FilterMode::Point);
        return sprite;
    }

    std::string Picture() {
        RunFrames(1);
        std::string picture;
        for (int i = 0; i < 36; ++i) {
            // A little off the middle of each cell, where diagonal cuts pass.
            const Color seen = PixelAt(i % 6 * 8 - 19, 19 - i / 6 * 8);
            const std::string_view letters = "rgbcmywk.";
            const auto letter =
                std::ranges::find_if(letters, [&](char c) { return IsColor(ColorOf(c)).Matches(seen); });
            // A question mark means that the colour fits no letter, which keeps blended or wrong
            // colours from passing as a patch.
            picture += (i > 0 && i % 6 == 0 ? " " : "") + std::string(1, letter == letters.end() ? '?' : *letter);
        }
        return picture;
    }
};

TEST_F(UISpriteTest, EachTypeLaysThePictureOut) {
    using Flip = UISprite::Flip;
    // With a pixel size of 4, a border of 2 is 8 units or one cell, and the 6 pixel picture tiles
    // every three cells. Padding scales with a simple sprite, where 4 of 6 columns stay empty, but
    // is 4 * 4 = 16 units or two cells in a sliced one.
    const Handle<UISprite> sprite = AddPatches("plain");
    for (const auto& [name, type, flip, expected] : {
             std::tuple{"plain", Type::Simple, Flip::Nothing, "rrggbb rrggbb ccwwmm ccwwmm yykkrr yykkrr"},
             {"plain", Type::Simple, Flip::Horizontally, "bbggrr bbggrr mmwwcc mmwwcc rrkkyy rrkkyy"},
             {"plain", Type::Sliced, Flip::Vertically, "yykkrr yykkrr ccwwmm ccwwmm rrggbb rrggbb"},
             {"framed", Type::Sliced, Flip::Nothing, "rggggb cwwwwm cwwwwm cwwwwm cwwwwm ykkkkr"},
             {"capped", Type::Sliced, Flip::Both, "rrkkyy rrkkyy mmwwcc mmwwcc mmwwcc bbggrr"},
             {"plain", Type::Tiled, Flip::Nothing, "rgbrgb cwmcwm ykrykr rgbrgb cwmcwm ykrykr"},
             {"top", Type::MirroredSimple, Flip::Nothing, "rgbbgr rgbbgr rgbbgr rgbbgr rgbbgr rgbbgr"},
             {"padded", Type::Simple, Flip::Nothing, "...... ...... ....ww ....ww ....ww ....ww"},
             {"padded", Type::Sliced, Flip::Horizontally, "wwww.. wwww.. wwww.. wwww.. wwww.. wwww.."},
             {"absent", Type::Simple, Flip::Nothing, "...... ...... ...... ...... ...... ......"},
             {"plain", Type(9), Flip::Nothing, "...... ...... ...... ...... ...... ......"},
         }) {
        // One sprite passes through all cases, so name, type and flip are set each time and
        // nothing carries over.
        sprite->SetSpriteName(name);
        sprite->SetSpriteType(type);
        sprite->SetFlip(flip);
        EXPECT_EQ(Picture(), expected) << name << " " << static_cast<int>(type);
    }
}

TEST_F(UISpriteTest, SidesHaveTypesOfTheirOwnAndALastTileIsCut) {
    const Handle<UISprite> sprite = AddPatches("capped");
    sprite->SetSpriteType(Type::Advanced);
    sprite->centerType = Part::Tiled;
    // Below the fixed top row, 40 units remain for tiles 16 high. They are laid from the bottom,
    // so the third is cut to its lower half and shows only its "ykr" row.
    EXPECT_EQ(Picture(), "rrggbb ykrykr cwmcwm ykrykr cwmcwm ykrykr");

    sprite->SetSpriteName("framed");
    sprite->centerType = sprite->leftType = Part::Invisible;
    // An invisible left side takes its two corners with it.
    EXPECT_EQ(Picture(), ".ggggb .....m .....m .....m .....m .kkkkr");
    sprite->SetWidth(3);
    // The borders on both sides need 2 * 4 units each, so the width cannot fall below 16.
    EXPECT_EQ(sprite->GetWidth(), 16);

    sprite->SetSpriteType(Type::Tiled);
    // Tiling this width in full would take tens of millions of quads, so the number of tiles must
    // be bounded.
    sprite->SetDimensions(2'000'000'000, 2);
    RunFrames(1);
    EXPECT_LT(sprite->GetGeometry().verts.size(), 10'000);
}

TEST_F(UISpriteTest, FillsRunFromEitherEnd) {
    const Handle<UISprite> sprite = AddPatches("white");
    sprite->SetSpriteType(Type::Filled);
    // Amounts are shares of the side or of the sweep: 0.33 of 48 units is two cells, and 0.125 of
    // a circle is 45 degrees clockwise from the top. Inverting starts at the other end, so 0.45
    // covers 162 degrees the other way round. An amount below zero draws nothing.
    for (const auto& [direction, amount, invert, expected] : {
             std::tuple{Direction::Horizontal, 0.33f, false, "ww.... ww.... ww.... ww.... ww.... ww...."},
             {Direction::Vertical, 0.33f, true, "wwwwww wwwwww ...... ...... ...... ......"},
             {Direction::Radial90, 0.5f, false, "wwwww. wwww.. www... ww.... w..... ......"},
             {Direction::Radial180, 0.5f, true, "...www ...www ...www ...www ...www ...www"},
             {Direction::Radial360, 0.125f, false, "...ww. ...w.. ...... ...... ...... ......"},
             {Direction::Radial360, 0.25f, false, "...www ...www ...www ...... ...... ......"},
             {Direction::Radial360, 0.75f, false, "...www ...www ...www wwwwww wwwwww wwwwww"},
             {Direction::Radial360, 0.45f, true, "www... www... www... www... ww.... ww...."},
             {Direction::Radial360, -1.f, false, "...... ...... ...... ...... ...... ......"},
         }) {
        sprite->SetFillDirection(direction);
        sprite->SetFillAmount(amount);
        sprite->SetInvert(invert);
        EXPECT_EQ(Picture(), expected) << static_cast<int>(direction) << " " << amount;
    }
}

TEST_F(UISpriteTest, SpritesOfOneAtlasShareADrawCall) {
    const std::array sprites = {AddSprite("common", "red"), AddSprite("common", "green"), AddSprite("common", "red")};
    Settle();
    EXPECT_EQ(rootPanel->GetDrawCalls().size(), 1);
    // A middle sprite from another atlas separates its neighbours into draw calls of their own,
    // and its return joins them again.
    for (const auto& [atlas, drawCalls] : {std::pair{"patches", 3}, {"common", 1}}) {
        sprites[1]->SetAtlasName(atlas);
        EXPECT_EQ(sprites[1]->GetSpriteName(), "");
        Settle();
        EXPECT_EQ(rootPanel->GetDrawCalls().size(), drawCalls);
    }
}

TEST_F(UISpriteTest, GrayWinsOverBlinking) {
    const Handle<UISprite> sprite = AddSprite("common", "red");
    // Both states are kept apart: grey hides the blinking without ending it, so the blink shader
    // comes back as soon as grey is off.
    sprite->SetBlink(true);
    sprite->SetGray(true);
    Settle();
    const Color gray = PixelAt(0, 0);
    EXPECT_GT(gray.r, 0.1f);
    // Equal channels prove the grey without fixing its brightness; the check above rules out plain
    // black.
    EXPECT_THAT(gray, IsColor({gray.r, gray.r, gray.r}));
    sprite->SetGray(false);
    EXPECT_EQ(sprite->GetShader()->GetName(), "Unlit/Transparent Colored_Blink");
    sprite->SetBlink(false);
    RunFrames(1);
    EXPECT_THAT(PixelAt(0, 0), IsColor(kRed));
}

TEST_F(UISpriteTest, ALoadSizesAllButSlicedSpritesAndLeavesAnchorsAlone) {
    const Handle<UISprite> padded = AddSprite("patches", "padded"), sliced = AddSprite("common", "frame");
    const Handle<UISprite> anchored = AddSprite("common", "red");
    sliced->SetSpriteType(Type::Sliced);
    anchored->AnchorTo(sliced->GetTransform(), 1, 2, 3, 4);
    Settle();
    // Padding counts as part of the sprite: (4 + 2) * 4 by (1 + 2) * 4.
    EXPECT_EQ(padded->GetLocalSize(), Vector2(24, 12));
    // A sliced sprite is meant to be stretched, so it keeps the size it had before the load.
    EXPECT_EQ(sliced->GetLocalSize(), Vector2(100, 100));
    // Resizing an anchored sprite would rewrite these offsets, so they must still be the ones
    // passed in.
    EXPECT_EQ(anchored->GetAnchor(UIRect::kLeft)->absolute, 1);
    EXPECT_EQ(anchored->GetAnchor(UIRect::kTop)->absolute, 4);
}

TEST_F(UISpriteTest, RecordsAreInAuthoredPixels) {
    CommonConst::UIWebpScale = 0.5f;
    const Handle<UISprite> sprite = AddPatches("plain");
    // At a scale of 0.5 the record's 6 pixels cover 3 of the texture's 6, counted from the top
    // left: half the width and the upper half of the height.
    EXPECT_EQ(sprite->GetGeometry().uvs[0], Vector2(0, 0.5f));
    EXPECT_EQ(sprite->GetGeometry().uvs[2], Vector2(0.5f, 1));
}

TEST_F(UISpriteTest, ALayoutDescribesItsSprites) {
    const Ref<Bundle> bundle = OpenBundle({{"dot.png", MakePng({"dot", kGreen})},
                                           {"bad.atlas.json", R"({"sprites": [{"nmae": "typo"}]})"},
                                           {"layout.template.json", R"({"children": [
        {"components": [{"type": "UISprite", "atlasName": "common", "spriteName": "frame", "spriteType": 1,
                         "fillCenter": false, "width": 40, "height": 40}]},
        {"components": [{"type": "UI2DSprite", "texture": "dot", "rect": [4, 4, 8, 8], "width": 8, "height": 8}]}]})"}});
    WexoTools::AddChild(rootObject, bundle->Load<Template>("layout")->GetRoot());
    Settle();
    EXPECT_THAT(PixelAt(0, 0), IsColor(kGreen));
    // Between the dot, which ends at 4, and the frame's border, which begins at 15, nothing is
    // drawn because the centre is left out.
    EXPECT_THAT(PixelAt(10, 0), IsColor(Color::Black()));
    EXPECT_THAT(PixelAt(16, 0), IsColor(kBlue));
    EXPECT_FALSE(bundle->Load("bad"));
}

TEST_F(UISpriteTest, AFrameSpritePlaysOnceOrLoops) {
    const auto sprite = UIExFrameASprite::Create("frames", rootObject, "common", "ignored");
    // Replaces the name given on creation as the first frame; the two added names follow it.
    sprite->SetSpriteName("red");
    sprite->AddSprite("green");
    sprite->AddSprite("frame");
    sprite->SetWidth(40);
    Settle();
    // The first frame is 20 wide, so the load must not have replaced the width set by hand.
    EXPECT_EQ(sprite->GetWidth(), 40);

    const auto play = [&](int steps) {
        std::string shown;
        for (int i = 0; i < steps; ++i) {
            RunFrameOf(0.2);
            RunFrameOf(0.2);
            // The first letters of the three names differ, so one letter is enough to tell the
            // frames apart.
            shown += sprite->GetSpriteName().front();
        }
        return shown;
    };
    sprite->SetPlayStyle(UIExFrameASprite::PlayStyle::Once);
    // Starting from "red", each step moves one frame on, and the last one stays.
    EXPECT_EQ(play(4), "gfff");
    sprite->SetPlayStyle(UIExFrameASprite::PlayStyle::Loop);
    // Looping goes on from the last frame and wraps to the first; stopping then holds "red".
    EXPECT_EQ(play(4), "rgfr");
    sprite->Stop();
    EXPECT_EQ(play(2), "rr");
}

TEST_F(UISpriteTest, AFrameEffectComesFromItsOwnFolder) {
    LogCapture log;
    // Bound once it is decoded, as by default, or at once.
    for (const bool waitsForDecode : {true, false}) {
        UIHelper::UIUseAsynDecode = waitsForDecode;
        // A different name for each pass, so the second has to load its atlas in its own mode and
        // cannot use the one already loaded.
        const std::string atlas = waitsForDecode ? "flame" : "spark";
        AddAtlas(atlas, {{"001", kRed}, {"002", kGreen}}, true);
        const auto sprite = UIExFrameASprite::CreateFrameEffect("effect", rootObject, atlas, 12);
        // Frame names are numbers of three digits counted from 001, so a count of 12 ends at
        // "012". The atlas holds just the first two.
        EXPECT_EQ(sprite->GetFrames().back(), "012");
        Settle();
        EXPECT_THAT(PixelAt(0, 0), IsColor(kRed)) << atlas;
        if (waitsForDecode) SaveShot("frame_effect");
        RunFrameOf(0.2);
        EXPECT_THAT(PixelAt(0, 0), IsColor(kGreen)) << atlas;
        // Otherwise the first effect would still be on screen at the pixel that the second pass
        // checks.
        DestroyImmediate(sprite->GetGameObject());
    }
    EXPECT_FALSE(log.Has("Can't find Atlas"));
}

}  // namespace
}  // namespace ferro

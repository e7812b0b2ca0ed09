/*
 * Covers textures, render targets, command buffers, the screen and materials loaded from a bundle.
 * One picture, red above blue, is encoded as PNG, WebP and JPEG, so a flipped row order shows up
 * as swapped colours. Files store the top row first while pixel coordinates start at the bottom,
 * and the tests check that this turn happens once. Pixels are read both from memory and from the
 * device, since the two copies can differ. A few tests need a process of their own or a set order
 * of calls, because the window and its size are shared state.
 */
#include <webp/encode.h>

#include <cstdio>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/GameObject.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/OwnProcess.h"
#include "support/Pixels.h"
#include "support/ProcessState.h"
#include "support/TempFolder.h"

// This one needs <cstdio> before it.
#include <jpeglib.h>

namespace ferro {
namespace {

constexpr int kSide = 32;

/// As a file stores it: the red half, which is the top, comes first.
std::vector<Color32> RedOverBlue() {
    std::vector<Color32> pixels(kSide * kSide, Color32::From(kBlue));
    std::fill_n(pixels.begin(), pixels.size() / 2, Color32::From(kRed));
    return pixels;
}

Bytes Png() {
    const std::vector<Color32> pixels = RedOverBlue();
    // An Image holds the bottom row first, so the pixels go in reversed. This also swaps left and
    // right, which does not matter as each row has a single colour.
    return Image{kSide, kSide, {pixels.rbegin(), pixels.rend()}}.EncodePng();
}

Bytes Webp() {
    uint8_t* data = nullptr;
    // The temporary vector lives until the end of this statement, so the pointer into it is valid
    // for the whole call. The encoder reads it as packed RGBA with 32 * 4 bytes to a row.
    const size_t size = WebPEncodeLosslessRGBA(&RedOverBlue()[0].r, kSide, kSide, kSide * 4, &data);
    // Copied first, because the encoder allocated the memory and it has to go back through
    // WebPFree.
    const Bytes file(data, data + size);
    WebPFree(data);
    return file;
}

Bytes Jpeg() {
    jpeg_error_mgr errors{};
    jpeg_compress_struct jpeg{};
    // The error handler has to be in place before the compressor is created, since creating it can
    // already report an error.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    // Far more than the 4096 bytes of raw pixels. If the buffer were too small, libjpeg would move
    // on to one of its own and this one would not hold the whole file.
    Bytes file(1 << 16);
    uint8_t* data = file.data();
    unsigned long size = file.size();
    jpeg_mem_dest(&jpeg, &data, &size);
    jpeg.image_width = jpeg.image_height = kSide;
    jpeg.input_components = 4;
    // Has to be set before jpeg_set_defaults, which derives the file's colour space from it.
    jpeg.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<Color32> pixels = RedOverBlue();
    for (int y = 0; y < kSide; ++y) {
        uint8_t* row = &pixels[y * kSide].r;
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // The size is final only after jpeg_finish_compress has written out the rest; until then it is
    // the buffer's capacity.
    file.resize(size);
    return file;
}

Ref<RenderTexture> MakeTarget(RenderTextureDescription description = {8, 8}) {
    return MakeAsset<RenderTexture>(description);
}

TEST(Textures, PicturesLoadUprightAndDamagedOnesChangeNothing) {
    for (const Bytes& file : {Png(), Jpeg(), Webp()}) {
        LogCapture log;
        const auto texture = MakeAsset<Texture2D>();
        ASSERT_TRUE(texture->LoadImage(file));
        EXPECT_EQ(Image::Measure(file), std::pair(kSide, kSide));
        // Eight bytes are too few to hold the size in any of the three formats. Measure throws,
        // while LoadImage returns false and logs.
        EXPECT_THROW(Image::Measure(ByteView(file).first(8)), DataError);
        // The header is intact here and the end is missing, so the fault comes to light during
        // decoding, when the old pixels must still be kept.
        EXPECT_FALSE(texture->LoadImage(ByteView(file).first(file.size() - 20)));
        EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("damaged")));
        EXPECT_THAT(texture->GetPixel(0, 0), IsColor(kBlue));
        EXPECT_THAT(texture->GetPixel(0, kSide - 1), IsColor(kRed));
    }
}

TEST(Textures, EveryRawFormatReadsTheSameInMemoryAndOnTheDevice) {
    // Multi-byte values are stored low byte first. 0x03, 0xF3 is 0xF303, with the four channels
    // 15, 3, 0 and 3 out of 15. 0x5C04 is a half float: 256 * (1 + 4 / 1024) = 257.
    const std::tuple<TextureFormat, Bytes, Color> cases[] = {
        {TextureFormat::Alpha8, {51}, {1, 1, 1, 0.2f}},
        {TextureFormat::Rgba4, {0x03, 0xF3}, {1, 0.2f, 0, 0.2f}},
        {TextureFormat::Rgb8, {255, 51, 0}, {1, 0.2f, 0}},
        {TextureFormat::Rgba8, {255, 51, 0, 51}, {1, 0.2f, 0, 0.2f}},
        {TextureFormat::Rgb565, {0x1F, 0xF8}, {1, 0, 1}},
        {TextureFormat::RgbaHalf, {0x04, 0x5C, 0, 0x38, 0, 0, 0, 0x3C}, {257, 0.5f, 0}},
    };
    for (const auto& [format, bytes, color] : cases) {
        const auto texture = MakeAsset<Texture2D>(1, 2, format);
        EXPECT_FALSE(texture->LoadRawData(bytes)) << "one pixel short";
        std::ranges::copy(bytes, texture->GetRawData().begin());
        // Reading one pixel and writing it to the other takes the value through both conversions,
        // and the device check below then looks at the written one.
        texture->SetPixel(0, 1, texture->GetPixel(0, 0));
        EXPECT_THAT(texture->GetPixel(0, 0), IsColor(color));

        // From here on the pixels can be drawn but not edited, which is why Fill is refused at the
        // end.
        texture->MakeUnreadable();
        Graphics::Blit(texture, MakeTarget());
        EXPECT_THAT(TexturePixel(texture, 0, 1), IsColor(color));
        EXPECT_FALSE(texture->Fill(kRed));
    }
}

TEST(Textures, SmallerLevelsAreComputedUnlessTheyAreWritten) {
    const auto texture = MakeAsset<Texture2D>(Image::Decode(Png()), Mipmaps::Yes);
    const auto target = MakeTarget({1, 1});
    // Shrinking 32 pixels to one reads the smallest level, the mean of half red and half blue.
    Graphics::Blit(texture, target);
    EXPECT_THAT(TexturePixel(target, 0, 0), IsColor({0.5f, 0, 0.5f}));
    // Apply has to keep a level written by hand and not compute it again from the larger ones.
    texture->Fill(kGreen, texture->GetLevelCount() - 1);
    texture->Apply();
    Graphics::Blit(texture, target);
    EXPECT_THAT(TexturePixel(target, 0, 0), IsColor(kGreen));
}

TEST(Textures, ACopyLandsWhereItIsToldAndMustFit) {
    // Where no test has drawn yet, so that the window shows that a copy needs none.
    test::InOwnProcess([] {
        const auto source = MakeAsset<Texture2D>(Image::Decode(Png())), atlas = MakeAsset<Texture2D>(4, 4);
        // Rows 15 and 16 lie on either side of the colour border, so a picture turned over would
        // swap the two results. They fill the last two rows of the atlas's last column.
        EXPECT_TRUE(atlas->CopyFrom(*source, {0, kSide / 2 - 1, 1, 2}, 3, 2));
        EXPECT_EQ(atlas->GetPixel(3, 2), kBlue);
        EXPECT_EQ(atlas->GetPixel(3, 3), kRed);
        EXPECT_EQ(atlas->GetPixel(2, 2), Color::Clear());
        EXPECT_FALSE(atlas->CopyFrom(*source, {0, 0, 2, 2}, 3, 0));
        // Adding the width to INT_MAX would overflow, so the bounds check must not rely on that
        // sum in an int.
        EXPECT_FALSE(atlas->CopyFrom(*source, {INT_MAX, 0, 2, 2}));
        EXPECT_FALSE(Window::IsOpen());
    });
}

TEST(RenderTextures, FloatFormatsKeepValuesAboveOne) {
    const auto camera = AddTestCamera();
    AddQuad(MakeMaterial({4, 0.5f, 0}), {}, 64);
    // The quad's red is 4. A format with 8 bits per channel cuts it to 1, while the float formats
    // keep it.
    const std::pair<RenderTextureFormat, float> cases[] = {
        {RenderTextureFormat::Rgba8, 1}, {RenderTextureFormat::RgbaHalf, 4}, {RenderTextureFormat::PackedFloat, 4}};
    for (const auto& [format, red] : cases) {
        camera->SetTargetTexture(MakeTarget({8, 8, 16, format}));
        camera->Render();
        EXPECT_THAT(TexturePixel(camera->GetTargetTexture(), 4, 4), IsColor({red, 0.5f, 0}));
    }
}

TEST(RenderTextures, MultisamplingSoftensEdges) {
    const auto camera = AddTestCamera();
    AddQuad(MakeMaterial(kRed))->GetTransform().SetEulerAngles({0, 0, 20});
    const auto softPixels = [] {
        RunFrames(1);
        const Image image = Screen::Capture();
        // Pixels that are neither pure red nor pure black are the blended ones along the tilted
        // edges.
        return 64 * 64 - CountPixels(image, kRed) - CountPixels(image, Color::Black());
    };
    QualitySettings::AntiAliasing = 2;
    EXPECT_GT(softPixels(), 20);
    camera->allowMultisampling = false;
    EXPECT_EQ(softPixels(), 0);
}

TEST(RenderTextures, ThePoolHandsEachOutOnceAndForgetsIdleOnes) {
    // A Handle does not keep the texture alive, so it can show at the end that the pool has
    // dropped it.
    const Handle<RenderTexture> first = RenderTexture::GetTemporary({8, 8}).Get();
    RenderTexture::ReleaseTemporary(first.Get());
    // Released twice on purpose: if the pool listed it twice, two later callers would get the same
    // texture.
    RenderTexture::ReleaseTemporary(first.Get());
    // A different description must not be served with the idle texture, even though the size is
    // the same.
    EXPECT_NE(RenderTexture::GetTemporary({8, 8, 16}).Get(), first.Get());
    EXPECT_EQ(RenderTexture::GetTemporary({8, 8}).Get(), first.Get());
    EXPECT_NE(RenderTexture::GetTemporary({8, 8}).Get(), first.Get());
    RenderTexture::ReleaseTemporary(first.Get());
    // Two idle frames are too few for the pool to drop the texture, and 60 more are enough.
    RunFrames(2);
    EXPECT_TRUE(first);
    RunFrames(60);
    EXPECT_FALSE(first);
}

TEST(RenderTextures, ABlitOntoItselfKeepsThePictureUpright) {
    const auto target = MakeTarget();
    Graphics::Blit(MakeAsset<Texture2D>(Image::Decode(Png())), target);
    // Source and target are the same texture, so the result must not depend on pixels this draw
    // has already changed. The tint halves red and leaves blue as it was.
    Graphics::Blit(target, target, MakeMaterial({0.5f, 1, 1}));
    EXPECT_THAT(TexturePixel(target, 0, 7), IsColor({0.5f, 0, 0}));
    EXPECT_THAT(TexturePixel(target, 0, 0), IsColor(kBlue));
}

TEST(CommandBuffers, WorkOnTheCamerasPictureAndDrawOverIt) {
    const auto camera = AddTestCamera();
    AddQuad(MakeMaterial({3, 1, 0}), {}, 64);
    const auto label = AddQuad(MakeMaterial(kBlue), {20, 0, -1});
    // Disabled, so the camera skips it and it appears only through DrawRenderer below.
    label->SetEnabled(false);
    const auto dim = MakeAsset<Material>(Shader::FromText(R"(
        @shader Dim
        @depthTest Always
        @depthWrite Off
        uniform sampler2D _Scene;
        @fragment
        void main() { oColor = texture(_Scene, vUv) / 4.0; })"));

    const auto buffer = std::make_shared<CommandBuffer>();
    // The buffer reads the picture it draws over, so it works from a copy. The copy has an HDR
    // format because the quad's red is 3, which would otherwise be cut to 1 before it is divided
    // by 4.
    buffer->GetTemporary("_copy", {64, 64, 0, kDefaultHdrFormat});
    buffer->Blit(CameraTarget(), PropertyId("_copy"));
    buffer->SetGlobalTexture("_Scene", PropertyId("_copy"));
    buffer->SetTarget(CameraTarget());
    buffer->DrawMesh(Mesh::CreateQuad(), ComposeMatrix({}, {}, Vector3(64)), dim);
    buffer->DrawRenderer(label, label->GetSharedMaterial());
    camera->AddCommandBuffer(buffer);
    RunFrames(2);
    EXPECT_THAT(ScreenCentre(), IsColor({0.75f, 0.25f, 0}));
    EXPECT_THAT(ScreenPixel(52, 32), IsColor(kBlue));

    // Counted after two frames, when the pool has filled up. The buffer never releases _copy, so a
    // leak would raise the count with each frame.
    const int objects = Object::GetCount();
    RunFrames(3);
    EXPECT_EQ(Object::GetCount(), objects) << "what the buffer does not release goes back by itself";

    camera->allowHdr = false;
    // The buffer still refers to the destroyed label and has to skip it, which uncovers the dimmed
    // picture. Without HDR, (3, 1, 0) is cut to (1, 1, 0), and a quarter of that is left.
    DestroyImmediate(label);
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(52, 32), IsColor({0.25f, 0.25f, 0}));
}

TEST(Screen, ShowsInAWindowFollowsItsSizeAndSavesWhatWasDrawn) {
    // SDL reads this variable when video starts, so it has to be set before the first frame opens
    // the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Application::Options.headless = false;
    AddTestCamera()->backgroundColor = kGreen.WithAlpha(0);
    RunFrames(1);
    // Window coordinates run down from the top and screen coordinates up from the bottom: 64 - 4 =
    // 60.
    EXPECT_EQ(Window::ToScreenPoint({16, 4}), Vector2(16, 60));
    Window::OnResized(40, 20);
    // A size of zero, or one this large, is ignored; the saved picture still has the window's 40
    // by 20 pixels.
    Screen::SetResolution(0, 1 << 30);
    RunFrames(1);

    const TempFolder folder;
    const std::string file = folder.Write("shot.png", "");
    ASSERT_TRUE(Screen::SaveScreenshot(file));
    EXPECT_EQ(CountPixels(Image::Decode(ReadFile(file).value()), kGreen), 40 * 20);
    // A path below an ordinary file cannot be created, so saving reports failure.
    EXPECT_FALSE(Screen::SaveScreenshot(file + "/below_a_file.png"));
}

// A resolution that one test sets must not outlast it: the next test's screen is the size of its own options again.
TEST(Screen, FollowsTheOptionsAgainAfterTheTestThatResizedIt) {
    // The plus signs turn both lambdas into plain function pointers; two lambdas have different
    // types and could not share a list.
    for (const auto resize : {+[] { Screen::SetResolution(40, 20); }, +[] { Window::OnResized(40, 20); }}) {
        resize();
        // Has to come before the options are set, as it would between two tests: the screen must
        // then take its size from them and not from the earlier resize.
        test::ProcessState::Restore();
        Application::Options.width = 30;
        Application::Options.height = 10;
        EXPECT_EQ(Screen::GetWidth(), 30);
        EXPECT_EQ(Screen::GetHeight(), 10);
        RunFrames(1);
        EXPECT_EQ(Screen::Capture().width, 30);
    }
}

TEST(RenderContent, AMaterialComesWithItsShaderAndTexture) {
    LogCapture log;
    // The picture and the material are both called flag, so the type asked for in Load decides
    // which file is meant.
    const auto bundle = OpenBundle({
        {"bundle.json", R"({"files": {"flag.png": {"filter": "point"}}})"},
        {"flag.png", std::string(AsText(Png()))},
        {"tint.glsl", "@include engine/Unlit.glsl"},
        {"tinted.shader", "@shader Own/Tinted\n@queue 2100\n@include tint.glsl"},
        {"flag.material.json", R"({"shader": "tinted", "textures": {"_MainTex": "flag"},
                                   "colors": {"_Color": "#80FFFF"}, "tiling": {"_MainTex": [1, 0.25, 0, 0.6]}})"},
        {"warm.variants.json", R"([{"shader": "Own/Tinted", "skinned": true}])"},
        {"bad.material.json", R"({"shader": "tinted", "floats": {"_A": "text"}})"},
    });
    const auto material = bundle->Load<Material>("flag");
    // The material sets no queue, so this number comes from the shader.
    EXPECT_EQ(material->GetRenderQueue(), 2100);
    // The material names the shader by its file and Find by the name declared inside; both must
    // lead to one object.
    EXPECT_EQ(material->GetShader(), Shader::Find("Own/Tinted"));
    EXPECT_EQ(material->GetMainTexture()->GetFilter(), FilterMode::Point);
    // Warming up compiles shaders, which needs the device, so the window opens before anything is
    // drawn.
    bundle->Load<ShaderVariantCollection>("warm")->WarmUp();
    EXPECT_TRUE(Window::IsOpen());

    AddTestCamera();
    AddQuad(material);
    RunFrames(1);
    // The tiling shows heights from 0.6 to 0.85 of the picture, which lie in its red half. The
    // material's colour then halves the red.
    EXPECT_EQ(CountPixels(Screen::Capture(), {0.5f, 0, 0}), 16 * 16);
    // Checked before the malformed material is loaded, so that nothing logged by that load counts
    // here.
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_FALSE(bundle->Load<Material>("bad"));
}

}  // namespace
}  // namespace ferro

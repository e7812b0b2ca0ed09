/*
 * Makes UI bundles out of plain coloured rectangles, so that tests can load atlases and icons
 * without real art. An atlas is one PNG with its sprites in a row, beside a JSON list of where
 * each lies; icons are separate PNGs in one bundle. The frame loop drives the resource manager's
 * unload pass for as long as the UiContent lives.
 */
#include "support/UiContent.h"

#include "platform/engine/render/Image.h"
#include "platform/engine/scene/FrameLoop.h"
#include "support/Frames.h"

namespace ferro {
namespace {

std::string Encode(const Image& image) {
    return std::string(AsText(image.EncodePng()));
}

// Every picture is filled down to the height of the tallest. A 16 by 8 picture beside a 16 by 16
// one gives 512 pixels in 16 rows, so the width is 32.
Image SideBySide(const std::vector<TestPicture>& pictures) {
    Image image;
    for (const TestPicture& picture : pictures) image.height = std::max(image.height, picture.height);
    for (int row = 0; row < image.height; ++row) {
        for (const TestPicture& picture : pictures) {
            image.pixels.insert(image.pixels.end(), picture.width, Color32::From(picture.color));
        }
    }
    image.width = static_cast<int>(image.pixels.size()) / image.height;
    return image;
}

}  // namespace

std::string MakePng(const TestPicture& picture) {
    return Encode(SideBySide({picture}));
}

UiContent::UiContent()
    : mUnloadTick(FrameLoop::At(Phase::Particles).Subscribe([this] { manager.TryUnloadUIResouce(false); })) {}

void UiContent::AddAtlas(std::string_view name, const std::vector<TestPicture>& sprites, bool frameEffect) {
    std::vector<std::string> records;
    // `x` is the sum of the widths so far, which matches the order in which SideBySide lays out
    // the pictures.
    for (int x = 0; const TestPicture& sprite : sprites) {
        records.push_back(fmt::format(R"({{"name": "{0}", "x": {1}, "width": {2}, "height": {3}, "borderLeft": {4},
                                          "borderRight": {4}, "borderTop": {4}, "borderBottom": {4}}})",
                                      sprite.name, x, sprite.width, sprite.height, sprite.border));
        x += sprite.width;
    }
    AddBundle(UIResourceManager::GetAtlasPath(name, frameEffect).substr(1),
              {{fmt::format("{}.atlas.json", name), fmt::format(R"({{"sprites": [{}]}})", fmt::join(records, ","))},
               {fmt::format("{}.png", name), Encode(SideBySide(sprites))}});
}

void UiContent::AddIcons(std::string_view path, const std::vector<TestPicture>& icons) {
    TestFiles files;
    for (const TestPicture& icon : icons) files.emplace_back(icon.name + ".png", MakePng(icon));
    AddBundle(fmt::format("gui/{}.ferro3d", path), files);
}

void UiContent::Settle() {
    // A fixed number of frames; nothing checks whether loading has finished.
    constexpr int kEnoughFrames = 12;
    for (int frame = 0; frame < kEnoughFrames; ++frame) RunFrameOf(0);
}

}  // namespace ferro

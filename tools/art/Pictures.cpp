/*
 * Draws the pictures of a recipe, either as single PNG files or packed into one atlas with a table
 * of its sprites. The atlas is filled in rows from left to right, in the order of the recipe.
 * Places are settled first, since the height of the sheet is known only after the last picture,
 * and the stamping follows.
 */
#include "art/Canvas.h"

namespace ferro {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kSpriteGap = 2;

}  // namespace

void MakePictures(const std::string& /*name*/, const Json& recipe, const Folder& package) {
    const Folder folder = recipe["bundle"].IsNull() ? package : package.Bundle(recipe["bundle"].AsString());
    for (const auto& [name, picture] : recipe["pictures"].AsObject()) folder.WritePng(name, Canvas::Draw(picture));
}

// Pictures of 300x40, 200x60 and 100x30 land at (0, 0), (302, 0) and (0, 62): the third would
// start at 504 and pass 512, so it opens a row below the tallest before it.
void MakeAtlas(const std::string& name, const Json& recipe, const Folder& package) {
    std::vector<Image> pictures;
    Json::Array sprites;
    int left = 0, top = 0, bottom = 0;
    for (const auto& [spriteName, picture] : recipe.AsObject()) {
        const Image& image = pictures.emplace_back(Canvas::Draw(picture));
        // A new row could not help such a picture, as it would stick out even at x = 0.
        if (image.width > kAtlasWidth) throw DataError(spriteName + " is wider than an atlas");
        if (left + image.width > kAtlasWidth) {
            left = 0;
            top = bottom + kSpriteGap;
        }
        Json& sprite = sprites.emplace_back(Json::Members{
            {"name", spriteName}, {"x", left}, {"y", top}, {"width", image.width}, {"height", image.height}});
        for (const char* border : {"borderLeft", "borderRight", "borderTop", "borderBottom"}) {
            // One number serves all four sides.
            sprite.Set(border, picture["border"].AsInt(0));
        }
        left += image.width + kSpriteGap;
        bottom = std::max(bottom, top + image.height);
    }

    Canvas sheet(Json::Members{{"size", Json::Array{kAtlasWidth, bottom}}});
    // Both lists grew together, so an index means the same picture in each.
    for (size_t i = 0; i < pictures.size(); ++i)
        sheet.Stamp(pictures[i], sprites[i]["x"].AsInt(), sprites[i]["y"].AsInt());
    const Folder bundle = package.Bundle("gui/Atlas/" + name);
    bundle.WriteClampedPng(name, sheet.GetImage());
    bundle.WriteJson(name + ".atlas.json", Json::Members{{"sprites", sprites}});
}

}  // namespace ferro

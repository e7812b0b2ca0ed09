/*
 * Makes all files of a map from one recipe: tile pictures, masks for what hangs overhead, the node
 * tree, the navigation grid, the placed decorations and a minimap. MapWriter paints two whole
 * canvases, ground and overhead, and then cuts them into square tiles. Decorations are read once
 * and used three times, for shadows, blocked cells and placements. Places in the recipe count
 * cells from the top left with y downwards, while in the world y becomes negative z.
 */
#include <fmt/format.h>

#include <numbers>

#include "art/Canvas.h"
#include "platform/engine/base/Numbers.h"
#include "writers/GltfWriter.h"
#include "writers/NavigationWriter.h"
#include "writers/PlacementStream.h"

namespace ferro {
namespace {

/// In cells, which are also the map's units and the world's.
constexpr int kTileSide = 16;
// Pixels for each cell, so a map 64 cells wide gets a minimap of 256 pixels.
constexpr int kMinimapScale = 4;
constexpr int kMaskShrink = 2;

// The camera looks straight down. Whatever stands on the map leans back to be seen from the front, and is raised as if
// the ground leaned with it, so that the nearer hides the farther. The scripts' world/space.lua does the same.
constexpr float kLean = 60;
// The tangent of kLean, so the two have to change together.
constexpr float kRise = std::numbers::sqrt3_v<float>;

// One placed copy of a kind. Its place is in cells, and the two radii are already multiplied by
// its size.
struct Decoration {
    std::string name;
    Vector2 place;
    float size;
    float turn;
    Vector2 footprint;  ///< The radii of the ellipse that it blocks.
    Vector2 shadow;
};

std::vector<Decoration> ReadDecorations(const Json& recipe) {
    std::vector<Decoration> all;
    for (const auto& [name, kind] : recipe["decorations"].AsObject()) {
        for (const Json& entry : kind["at"].AsArray()) {
            const std::vector<float> numbers = AsNumbers(entry, 2);
            // An entry is x, y, and then size and turn if given: [5, 8, 2] is twice as large and
            // not turned.
            const float size = numbers.size() > 2 ? numbers[2] : 1, turn = numbers.size() > 3 ? numbers[3] : 0;
            all.push_back({name,
                           {numbers[0], numbers[1]},
                           size,
                           turn,
                           AsVector2(kind["blocks"]) * size,
                           AsVector2(kind["shadow"]) * size});
        }
    }
    return all;
}

bool Blocks(const Decoration& decoration, Vector2 place) {
    // A kind that blocks nothing has radius 0 and has to be sorted out before the division. With
    // radii 2 and 1, a place off by (1, 0.5) scales to (0.5, 0.5), whose length 0.71 is below 1,
    // so it is blocked.
    return decoration.footprint.x > 0 && glm::length((place - decoration.place) / decoration.footprint) < 1;
}

// A flat square around the origin, as large as a tile. The nodes of the masks stand at the middles
// of their tiles and share it.
RiggedMesh TileQuad() {
    RiggedMesh quad{.name = "quad", .surfaces = {{"mask", {0, 2, 1, 0, 3, 2}}}};
    for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        quad.vertices.push_back({Vector3(corner.x - 0.5f, 0, corner.y - 0.5f) * float{kTileSide}, kUp, corner});
    }
    return quad;
}

// Holds on to the recipe and the folder by reference, so both have to outlive it.
class MapWriter {
public:
    MapWriter(std::string name, const Json& recipe, const Folder& package)
        : mName(std::move(name)),
          mRecipe(recipe),
          mPackage(package),
          mSize(AsVector2(recipe["size"])),
          mGround(recipe),
          mOverhead(recipe) {
        // Tiles are whole, so cells beyond the last full one would be in no tile.
        if (mSize % kTileSide != glm::ivec2())
            throw DataError(fmt::format("a map's sides are multiples of {}", kTileSide));
    }

    void Write() {
        // The order counts: shadows fall on the painted ground but lie under what is overhead. The
        // overhead picture joins the ground before the tiles are cut, so tiles and minimap show
        // it, while mOverhead stays separate for the masks.
        mGround.Paint(mRecipe["layers"]);
        PaintShadows();
        mOverhead.Paint(mRecipe["overhead"]);
        mGround.Stamp(mOverhead.GetImage(), 0, 0);

        for (int row = 0; row < mSize.y / kTileSide; ++row) {
            for (int column = 0; column < mSize.x / kTileSide; ++column) WriteTile(column, row);
        }
        // Needs the nodes that WriteTile has collected, so it comes after the tiles.
        WriteRoot();
        WriteNavigation();
        WritePlacements();
        mPackage.Bundle("gui/Icon/minimaps")
            .WritePng(mName, mGround.GetImage().Resized(mSize.x * kMinimapScale, mSize.y * kMinimapScale));
    }

private:
    void PaintShadows() {
        const float scale = mRecipe["scale"].AsFloat(1), soft = mRecipe["shadows"]["soft"].AsFloat(0);
        for (const Decoration& decoration : mDecorations) {
            if (decoration.shadow.x <= 0) continue;
            // The margin leaves room for the soft edge, which would otherwise be cut off at the
            // picture's border.
            const Vector2 middle = decoration.shadow + soft;
            Json layer = mRecipe["shadows"];
            // The shadow settings, with their fill and softness, are copied for each decoration
            // and only the ellipse is its own.
            layer.Set("ellipse", Json::Array{middle.x, middle.y, decoration.shadow.x, decoration.shadow.y});
            const Image shadow = Canvas::Draw(Json::Members{
                {"size", Json::Array{2 * middle.x, 2 * middle.y}}, {"scale", scale}, {"layers", Json::Array{layer}}});
            // The light comes from the left.
            const Vector2 corner = (decoration.place - middle + Vector2(decoration.shadow.x / 5, 0)) * scale;
            // For place (10, 10), shadow (2, 1), soft 0.5 and scale 8, the middle is (2.5, 1.5).
            // The move to the right by 2 / 5 makes the corner (7.9, 8.5) * 8, which is pixel (63,
            // 68).
            mGround.Stamp(shadow, RoundToInt(corner.x), RoundToInt(corner.y));
        }
    }

    void WriteTile(int column, int row) {
        const std::string tile = fmt::format("{}_{}", column, row);
        const auto write = [&](const std::string& picture, const Image& image) {
            mPackage.Bundle(fmt::format("2dmap/{}/{}", mName, picture)).WriteClampedPng(picture, image);
        };
        const auto node = [&](const Json& components) {
            // The middle of the tile in the world: column 1, row 0 lies at (24, 0, -8).
            const Json::Array position = {(column + 0.5) * kTileSide, 0, -(row + 0.5) * kTileSide};
            return Json::Members{{"name", tile}, {"position", position}, {"components", components}};
        };
        // Pixels along a tile: a map 64 cells wide painted 512 pixels wide gives 512 * 16 / 64 =
        // 128.
        const int side = mGround.GetImage().width * kTileSide / mSize.x;
        write(fmt::format("{}_{}", mName, tile), mGround.Cut(column * side, row * side, side, side));
        mTiles.emplace_back(node(Json::Parse(R"([{"type": "MeshRenderer", "enabled": false}])")));

        const Image mask = mOverhead.Cut(column * side, row * side, side, side);
        // A tile with nothing overhead gets neither a mask picture nor a node.
        if (std::ranges::none_of(mask.pixels, &Color32::a)) return;
        write(fmt::format("{}_mask_{}", mName, tile), mask.Resized(side / kMaskShrink, side / kMaskShrink));
        // The mesh and the material are named after the files that WriteRoot puts in the map's
        // bundle, so the names have to match.
        mMasks.emplace_back(node(Json::Parse(R"([{"type": "MeshFilter", "mesh": "quad"},
                                                 {"type": "MeshRenderer", "enabled": false, "materials": ["overhead"]}])")));
    }

    void WriteRoot() const {
        const Folder bundle = mPackage.Bundle("2dmap/" + mName);
        bundle.WriteJson(mName + ".template.json",
                         Json::Members{{"children", Json::Array{Json::Members{{"name", "res"}, {"children", mTiles}},
                                                                Json::Members{{"name", "mask"}, {"children", mMasks}},
                                                                Json::Members{{"name", "component"}}}}});
        bundle.Write("quad.glb", WriteGltf(TileQuad()));
        bundle.Write("overhead.material.json", R"({"shader": "B/Scene/TileMask", "floats": {"_Alpha": 0.72}})");
    }

    void WriteNavigation() {
        // Read through the ground canvas, so that the walkable area can use the recipe's named
        // shapes.
        const Field walkable = mGround.GetShapes().Read(mRecipe["walkable"]);
        MapPicture rows(mSize.y);
        for (int y = 0; y < mSize.y; ++y) {
            for (int x = 0; x < mSize.x; ++x) {
                // A cell is judged by its middle alone: cell (3, 5) by the place (3.5, 5.5).
                const Vector2 middle = Vector2(x, y) + 0.5f;
                const bool isTaken =
                    std::ranges::any_of(mDecorations, [&](const auto& one) { return Blocks(one, middle); });
                rows[y] += walkable.Contains(middle) && !isTaken ? '1' : '#';
            }
        }
        mPackage.Bundle(fmt::format("2dmap/{}Data", mName))
            .Write(mName + ".bytes", AsText(PackNavigationFile(MakeNavigationBody(rows))));
    }

    void WritePlacements() const {
        PlacementList list;
        for (const Decoration& one : mDecorations) {
            // Place (10, 4) goes to (10, 6.93, -4). The decoration is first turned about its own
            // upright axis and then leaned back; the other way round the lean would point in a
            // different direction for each turn.
            list.push_back({one.name,
                            {one.place.x, one.place.y * kRise, -one.place.y},
                            AngleAxis(kLean, kRight) * AngleAxis(one.turn, kUp),
                            Vector3(one.size)});
        }
        mPackage.Bundle(fmt::format("2dmap/{}Component", mName))
            .Write("component_info.bytes", WritePlacementList(list));
    }

    std::string mName;
    const Json& mRecipe;
    const Folder& mPackage;
    glm::ivec2 mSize;
    // Read from mRecipe as the writer is built, so it has to be declared after it.
    std::vector<Decoration> mDecorations = ReadDecorations(mRecipe);
    Canvas mGround;
    Canvas mOverhead;  ///< What hides those who walk below it.
    Json::Array mTiles, mMasks;
};

}  // namespace

void MakeMap(const std::string& name, const Json& recipe, const Folder& package) {
    MapWriter(name, recipe, package).Write();
    for (const auto& [id, picture] : recipe["backgrounds"].AsObject()) {
        const Folder bundle = package.Bundle(fmt::format("2dmap/Background/{}_bg", id));
        // Only a drifting background is written without clamping.
        picture["drifts"].AsBool(false) ? bundle.WritePng(id, Canvas::Draw(picture))
                                        : bundle.WriteClampedPng(id, Canvas::Draw(picture));
    }
}

}  // namespace ferro

/*
 * Builds rigged meshes from the bones and solids of a recipe, and the texture that colours them.
 * Each solid is a stack of vertex rings, placed in the space of the model, tied to one bone and
 * then joined into triangles with smooth normals. Its colour picks a strip of the texture and the
 * height of a vertex picks the place along that strip. The list of colours lives on in the
 * Sculptor from mesh to mesh, so the texture has to be fetched after the last Sculpt.
 */
#include "art/Sculptor.h"

#include <numbers>

namespace ferro {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kStrips = 64;
// Two equal pixels for each colour: the middle of a strip lies on the border between them, so
// linear filtering there does not mix in a neighbour.
constexpr int kStripWidth = 2;
constexpr int kStripHeight = 16;
// Cool below and warm above, as under a sky.
constexpr Color kFootTint{0.74f, 0.74f, 0.88f};
constexpr Color kTopTint{1.1f, 1.07f, 1.0f};
constexpr int kRings = 8;
constexpr int kSides = 12;
constexpr int kBoxSides = 16;

/// Bends a sine or cosine: a `roundness` of 1 keeps a circle, and one near 0 makes it a square.
float Squared(float value, float roundness) {
    constexpr float kZero = 1e-5f;
    // In floats sin(pi) is about -9e-8, which a power of 0.2 would raise to 0.04. An exact 0 keeps
    // the poles closed and lets Skin recognise a tip.
    return std::abs(value) < kZero ? 0 : std::copysign(std::pow(std::abs(value), roundness), value);
}

/// The radius and the height of each ring, from the bottom up.
std::vector<Vector2> ReadProfile(const Json& solid) {
    // A profile in the recipe wins. Without one, nine rings run from radius 0 at height -1 over
    // radius 1 at height 0 to radius 0 at height 1. The order matters: rings from the top down
    // would turn the faces inwards.
    std::vector<Vector2> profile;
    for (const Json& ring : solid["profile"].AsArray()) profile.push_back(AsVector2(ring));
    if (!profile.empty()) return profile;
    const float roundness = solid["round"].AsFloat(1);
    for (int ring = 0; ring <= kRings; ++ring) {
        const float angle = kPi * static_cast<float>(ring) / kRings;
        profile.emplace_back(Squared(std::sin(angle), roundness), -Squared(std::cos(angle), roundness));
    }
    return profile;
}

int FindBone(const RiggedMesh& model, const std::string& name) {
    const auto bone = std::ranges::find(model.bones, name, &RiggedMesh::Bone::name);
    // While Sculpt is still adding bones this sees only the earlier ones, so a parent must be
    // listed before its children.
    if (bone == model.bones.end()) throw DataError("there is no bone " + name);
    return static_cast<int>(bone - model.bones.begin());
}

std::string OtherSide(std::string bone) {
    // "Arm_R" becomes "Arm_L", and any other name stays as it is. A paired solid is therefore
    // described on the right side.
    if (bone.ends_with("_R")) bone.back() = 'L';
    return bone;
}

std::vector<uint16_t>& TrianglesOf(RiggedMesh& model, const char* material) {
    const auto surface = std::ranges::find(model.surfaces, material, &RiggedMesh::Surface::material);
    return surface != model.surfaces.end() ? surface->triangles : model.surfaces.emplace_back(material).triangles;
}

/// Joins the rings of vertices from `first` on, and gives them the mean of their faces' normals.
void Skin(std::vector<RiggedMesh::Vertex>& vertices, size_t first, size_t sides, bool mirrored,
          std::vector<uint16_t>& triangles) {
    const auto addFace = [&](size_t a, size_t b, size_t c) {
        // Mirroring reverses the order of the corners as seen from outside; the swap turns faces
        // and normals outwards again.
        if (mirrored) std::swap(b, c);
        const Vector3 origin = vertices[a].position;
        const Vector3 normal = glm::cross(vertices[b].position - origin, vertices[c].position - origin);
        for (const size_t corner : {a, b, c}) {
            // The cross product is left at its full length, which grows with the area, so large
            // faces weigh more in the mean.
            vertices[corner].normal += normal;
            triangles.push_back(static_cast<uint16_t>(corner));
        }
    };
    // Runs to the end of the vertices, so the solid must be the last one added. The top ring has
    // none above it and starts no faces: nine rings of 12 sides give 8 * 12 * 2 = 192 triangles.
    for (size_t ring = first; ring + sides < vertices.size(); ring += sides) {
        for (size_t side = 0; side < sides; ++side) {
            // The remainder joins the last side to the first.
            const size_t here = ring + side, next = ring + (side + 1) % sides;
            addFace(here, next, next + sides);
            addFace(here, next + sides, here + sides);
        }
    }
    // The vertices of a tip share a normal, or the outline would burst open there.
    for (const size_t ring : {first, vertices.size() - sides}) {
        const std::span tip(&vertices[ring], sides);
        // A radius of 0 puts the whole ring on one point, so comparing two of its vertices is
        // enough.
        if (tip[0].position != tip[1].position) continue;
        Vector3 sum;
        for (const RiggedMesh::Vertex& vertex : tip) sum += vertex.normal;
        for (RiggedMesh::Vertex& vertex : tip) vertex.normal = sum;
    }
    for (RiggedMesh::Vertex& vertex : std::span(vertices).subspan(first)) {
        const float length = glm::length(vertex.normal);
        // Where all faces have no area the sum is zero, and dividing by its length would give NaN.
        vertex.normal = length > 0 ? vertex.normal / length : kUp;
    }
}

}  // namespace

RiggedMesh Sculptor::Sculpt(std::string name, const Json& bones, const Json& solids) {
    RiggedMesh model{std::move(name)};
    for (const auto& [boneName, bone] : bones.AsObject()) {
        const int parent = bone["on"].IsNull() ? -1 : FindBone(model, bone["on"].AsString());
        model.bones.push_back({boneName, AsVector3(bone["at"]), parent, FromEuler(AsVector3(bone["turn"]))});
    }
    for (const Json& solid : solids.AsArray()) {
        AddSolid(model, solid, false);
        if (solid["pair"].AsBool(false)) AddSolid(model, solid, true);
    }
    // Triangles store 16-bit indices, which would wrap in a larger mesh. With the default 108
    // vertices, 606 solids fit.
    if (model.vertices.size() > std::numeric_limits<uint16_t>::max())
        throw DataError(model.name + " has too many solids");
    return model;
}

void Sculptor::AddSolid(RiggedMesh& model, const Json& solid, bool mirrored) {
    // The mirror acts last, on the placed solid, so its position and turn flip too: x = 0.3
    // becomes -0.3. The bone takes no part in the placing.
    const Matrix4x4 placing = ComposeMatrix({}, {}, {mirrored ? -1 : 1, 1, 1}) *
                              ComposeMatrix(AsVector3(solid["at"]), FromEuler(AsVector3(solid["turn"])),
                                            AsVector3(solid["size"], Vector3(1)));
    const std::string boneName = solid["on"].AsString("");
    const auto bone =
        static_cast<uint8_t>(boneName.empty() ? 0 : FindBone(model, mirrored ? OtherSide(boneName) : boneName));
    const float roundness = solid["round"].AsFloat(1);
    // Steps of 22.5 degrees put vertices exactly on the corners at 45 degrees, which the 30
    // degrees of 12 sides would miss. Fewer than three sides would enclose nothing.
    const int sides = std::max(3, solid["sides"].AsInt(roundness < 1 ? kBoxSides : kSides));

    const size_t first = model.vertices.size();
    for (const Vector2& ring : ReadProfile(solid)) {
        for (int side = 0; side < sides; ++side) {
            const float angle = 2 * kPi * static_cast<float>(side) / static_cast<float>(sides);
            const Vector3 point(ring.x * Squared(std::sin(angle), roundness), ring.y,
                                ring.x * Squared(std::cos(angle), roundness));
            model.vertices.push_back({.position = MultiplyPointAffine(placing, point), .bone = bone});
        }
    }
    Skin(model.vertices, first, sides, mirrored, TrianglesOf(model, solid["glow"].AsBool(false) ? kGlow : kPaint));

    // Taken only now that the vertices are complete, since a growing vector would leave the span
    // dangling.
    const std::span added = std::span(model.vertices).subspan(first);
    // Heights are measured after the placing, so the shading follows the model's up even on a
    // turned solid.
    const auto [lowest, highest] = std::ranges::minmax(added, {}, [](const auto& vertex) { return vertex.position.y; });
    const float strip = FindStrip(AsColor(solid["color"]));
    for (RiggedMesh::Vertex& vertex : added) {
        const float height = InverseLerp(lowest.position.y, highest.position.y, vertex.position.y);
        // Runs from 0.5 / 16 to 15.5 / 16, the centres of the first and last rows.
        vertex.uv = {strip, (0.5f + height * (kStripHeight - 1)) / kStripHeight};
    }
}

float Sculptor::FindStrip(Color color) {
    const auto strip = std::ranges::find(mColors, color) - mColors.begin();
    // Reached only when all 64 strips are taken and the colour is not among them; a known colour
    // is still found.
    if (strip == kStrips) throw DataError("there are too many colours for one texture");
    // Colours are only ever appended, so the coordinates in earlier meshes stay right.
    if (strip == std::ssize(mColors)) mColors.push_back(color);
    return (static_cast<float>(strip) + 0.5f) / kStrips;
}

Image Sculptor::GetTexture() const {
    Image texture{kStrips * kStripWidth, kStripHeight};
    for (int row = 0; row < kStripHeight; ++row) {
        const Color tint = Lerp(kFootTint, kTopTint, static_cast<float>(row) / (kStripHeight - 1));
        for (const Color color : mColors)
            texture.pixels.insert(texture.pixels.end(), kStripWidth, Color32::From(color * tint));
        // Fills the unused strips of the row. With 5 colours only 10 of 128 pixels are set, and
        // the next row would otherwise start too early.
        texture.pixels.resize(static_cast<size_t>(row + 1) * texture.width);
    }
    return texture;
}

}  // namespace ferro

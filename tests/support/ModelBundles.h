#pragma once

#include <memory>

#include "models/VisualPropertyInfo.h"
#include "platform/engine/base/Math.h"
#include "support/BundlePackage.h"

namespace ferro {

class HttpServer;

/// A package with small models of all four kinds in "model/characters/", the folder of players and weapons.
///
/// The skeleton "hero_bone" has the bones "Bip_Spine" at the origin and, below it, "Bip_Head" at y = 8 and "Bip_Legs"
/// at y = -8; "wing" and "pf" hang from its root. Each mesh is a square of side 8 around one bone, seen from both
/// sides:
///
/// | Mesh   | Bone      | Material    | Colour                                   |
/// |--------|-----------|-------------|------------------------------------------|
/// | "body" | Bip_Spine | "red_mat"   | red, from the texture "red_png"          |
/// | "head" | Bip_Head  | "green_mat" | green, from "green_png"                  |
/// | "legs" | Bip_Legs  | "red_mat"   |                                          |
/// | "hat"  | Bip_Head  | "blue_mat"  | blue, from "blue_png"; a square of side 4 |
///
/// Both "hero_anim" and "hero_split" have the looping "stat" and "run" and the single "attack", of one second each.
/// "run" holds the head at x = 16, and "attack" moves it there from x = 0. In "hero_split", "stat" and "attack" lie in
/// bundles of their own, "hero_stat" and "hero_attack".
class ModelBundles : public BundlePackage {
public:
    /// A blue square of side 8, with an animator that has the same three states.
    static constexpr const char* kPrefab = "model/prefab/chest.ferro3d";

    /// All materials use that shader. The round shadow is there too.
    explicit ModelBundles(std::string shader = "Engine/Opaque");

    /// These add or replace a bundle of the folder, and answer its resource path.
    std::string AddModelBundle(std::string_view name, const TestFiles& files);
    /// A square that follows the last of `bones`, whose bind poses are all the identity but for that one's `boneY`.
    /// `facesApart` puts its front and its back into sub-meshes of their own.
    std::string AddMesh(std::string_view name, const std::vector<std::string>& bones, float boneY, float side = 8,
                        bool facesApart = false);
    /// "<name>_mat", whose main texture is the bundle `texture`.
    std::string AddMaterial(std::string_view name, std::string_view texture);
    /// "<name>_png".
    std::string AddTexture(std::string_view name, Color32 color);

    /// Adds "model/prefab/pair.ferro3d", two blue squares of side 8 at x = -8 and 8 with a renderer each, under a root
    /// that plays the hero's animations, and answers a description of it.
    std::shared_ptr<VisualPropertyInfo> AddPair();

    /// Starts the resource service with a list by which kPrefab must be downloaded. The newer one has a child "Lid".
    void OfferNewerPrefab(HttpServer& server);

    static std::shared_ptr<VisualPropertyInfo> Prefab();
    /// "body" with "red_mat", without a skeleton.
    static std::shared_ptr<VisualPropertyInfo> NoSkin();
    /// "head" with "green_mat".
    static std::shared_ptr<VisualPropertyInfo> SingleSkin(std::string animations = "hero_anim");
    /// "body", "head" and "legs", each under the name of its mesh.
    static std::shared_ptr<VisualPropertyInfo> MultiSkin(std::string animations = "hero_anim");
    /// A description of one part and nothing else, as a change of parts takes it.
    static std::shared_ptr<VisualPropertyInfo> Part(std::string_view part, std::string mesh, std::string material);

private:
    void AddAnimations();
    void AddPrefab(std::string_view resName, std::string_view color, bool animated);

    std::string mShader;
};

}  // namespace ferro

#pragma once

#include <optional>

#include "platform/engine/scene/Template.h"

namespace ferro {

class SkinnedMeshRenderer;

/// The name of the template in a skeleton's bundle.
inline constexpr std::string_view kSkeletonAssetName = "characterbase";

/// The asset "meshHolder" of a mesh bundle: a mesh, and the names of the bones that it follows.
class MeshHolder final : public Asset {
    FERRO_OBJECT(MeshHolder, Asset);

public:
    static constexpr std::string_view kAssetName = "meshHolder";

    const Ref<Template>& GetMeshContent() const { return MeshContent; }
    /// The first one of the template; none without one.
    Handle<SkinnedMeshRenderer> GetSkinnedMeshRenderer() const;

    /// In the order of the mesh's bone numbers.
    std::vector<std::string> GetBoneNames() const;
    /// For each name the first transform of that name at or below `skeleton`, inactive branches aside. Where there is
    /// none `skeleton` stands in, so that the later bones keep their numbers.
    std::vector<Handle<Transform>> FindBonesIn(const GameObject& skeleton) const;

private:
    std::optional<std::vector<std::string>> BoneContent;  ///< Without it, the names of the renderer's own bones.
    Ref<Template> MeshContent;
};

}  // namespace ferro

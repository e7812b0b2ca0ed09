#pragma once

#include "platform/engine/render/Material.h"
#include "platform/skeleton/SkeletonDefinition.h"

namespace ferro {

/// A loaded skeleton file, which any number of renderers share.
class SkeletonAsset final : public Asset {
    FERRO_OBJECT(SkeletonAsset, Asset);

public:
    /// There must be a material, or an empty Ref, for every number that the images use.
    SkeletonAsset(SkeletonDefinition definition, std::vector<Ref<Material>> materials)
        : mDefinition(std::move(definition)), mMaterials(std::move(materials)) {}

    const SkeletonDefinition& GetDefinition() const { return mDefinition; }
    const Ref<Material>& GetMaterial(int index) const { return mMaterials.at(index); }

    Ref<Asset> Clone() const override;

private:
    void OnDestroy() override;

    SkeletonDefinition mDefinition;
    std::vector<Ref<Material>> mMaterials;
};

}  // namespace ferro

/*
 * Imports skeleton files in two steps: the file is parsed into a definition first, then the
 * returned maker resolves the materials and adds the asset.
 */
#include "platform/skeleton/SkeletonAsset.h"

#include "platform/engine/content/Importer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

const Importer kImporter({".skeleton.json"}, SkeletonAsset::StaticType, [](SourceFile& file) -> AssetMaker {
    const Json json = file.ParseJson();
    return [definition = SkeletonDefinition::FromJson(json), references = json["materials"]](ImportContext& context) {
        std::vector<Ref<Material>> materials;
        // The order of the file is kept because GetMaterial goes by position: the third reference
        // answers index 2.
        for (const Json& reference : references.AsArray()) materials.push_back(context.Resolve<Material>(reference));
        context.Add(MakeAsset<SkeletonAsset>(definition, std::move(materials)));
    };
});

}  // namespace

FERRO_DESCRIBE(SkeletonAsset) {}

Ref<Asset> SkeletonAsset::Clone() const {
    // The copy has its own definition but refers to the same materials.
    const Ref<SkeletonAsset> copy = MakeAsset<SkeletonAsset>(mDefinition, mMaterials);
    copy->SetName(GetName());
    return copy;
}

void SkeletonAsset::OnDestroy() {
    mDefinition = {};
    mMaterials.clear();
}

}  // namespace ferro

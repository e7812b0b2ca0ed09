// The importers of what is stored as declared fields: templates and data assets.

#include <fmt/format.h>

#include "platform/engine/content/Importer.h"
#include "platform/engine/scene/ObjectTree.h"

namespace ferro {
namespace {

const TypeInfo& TypeNamedIn(const Json& data, const TypeInfo& base) {
    const std::string& name = data["type"].AsString();
    const TypeInfo* type = TypeInfo::Find(name);
    if (!type || !type->IsA(base)) throw DataError(fmt::format("there is no {} type {}", base.GetName(), name));
    return *type;
}

/// As much as can be told without making objects, so that ferro-pack tells it.
void CheckComponentTypes(const Json& object) {
    for (const Json& component : object["components"].AsArray()) TypeNamedIn(component, Component::StaticType());
    for (const Json& child : object["children"].AsArray()) CheckComponentTypes(child);
}

const Importer kTemplateImporter({".template.json"}, Template::StaticType, [](SourceFile& file) -> AssetMaker {
    Json data = file.ParseJson();
    CheckComponentTypes(data);
    return [name = file.name, data = std::move(data)](ImportContext& context) {
        context.Add(ObjectTree::Load(name, data, context.GetResolver()));
    };
});

const Importer kDataImporter({".asset.json"}, Asset::StaticType, [](SourceFile& file) -> AssetMaker {
    Json data = file.ParseJson();
    const TypeInfo& type = TypeNamedIn(data, Asset::StaticType());
    return [&type, data = std::move(data)](ImportContext& context) {
        const Ref<Asset> asset = static_cast<Asset*>(type.Create().release());
        context.LoadFields(*asset, data);
        context.Add(asset);
    };
});

}  // namespace
}  // namespace ferro

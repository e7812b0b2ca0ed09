/*
 * Turns source files into assets in two steps. Each Decode function reads the file's content and
 * options and returns a closure; that closure later gets an ImportContext, makes the asset and
 * adds it. Whatever needs no other asset is read in the first step, so a broken picture or a
 * material without a shader throws before anything is made. References to shaders and textures
 * wait for the second step, where the context can resolve them. The Importer constants at the end
 * tie file endings and an asset type to these functions.
 */
#include <algorithm>

#include "platform/engine/content/Importer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/ShaderFiles.h"
#include "platform/engine/render/Texture2D.h"

// Pictures, shaders, materials and variant lists in bundles. docs/content.md describes the files.
namespace ferro {
namespace {

/// The position of a text among `names`, which are in the order of the enumeration.
template <class Enum>
Enum ReadChoice(const Json& value, std::initializer_list<std::string_view> names, Enum absent) {
    // Null gives `absent`, while a text outside the list throws instead of quietly falling back to
    // the default.
    if (value.IsNull()) return absent;
    const auto found = std::ranges::find(names, value.AsString());
    if (found == names.end()) throw DataError("\"" + value.AsString() + "\" is not a known setting");
    // The position becomes the enumerator's value, so the enumeration has to count from 0 without
    // gaps: "trilinear", at position 2, gives the FilterMode with the value 2.
    return static_cast<Enum>(found - names.begin());
}

NameSet ReadNames(const Json& list) {
    NameSet names;
    for (const Json& name : list.AsArray()) names.Set(name.AsString(), true);
    return names;
}

template <class T>
T Read(const Json& data) {
    // ReadValue fills an existing object in place, so it is handed a value-initialised one.
    T value{};
    ReadValue(value, data);
    return value;
}

AssetMaker DecodePicture(SourceFile& file) {
    const Json& options = file.options;
    const auto filter = ReadChoice(options["filter"], {"point", "bilinear", "trilinear"}, FilterMode::Bilinear);
    const auto wrap = ReadChoice(options["wrap"], {"repeat", "clamp", "mirror"}, TextureWrap::Repeat);
    // The picture is decoded while the closure is being built, so a broken file throws here and
    // the closure carries pixels, not the file.
    return [image = Image::Decode(file.content), filter, wrap, mipmaps = Mipmaps{options["mipmaps"].AsBool(false)},
            anisotropy = options["anisotropy"].AsInt(1),
            readable = options["readable"].AsBool(false)](ImportContext& context) {
        const Ref<Texture2D> texture = MakeAsset<Texture2D>(image, mipmaps);
        texture->SetFilter(filter);
        texture->SetWrap(wrap);
        texture->SetAnisotropy(anisotropy);
        // This is the default: the options must ask for `readable` to keep the pixels at hand.
        if (!readable) texture->MakeUnreadable();
        context.Add(texture);
    };
}

AssetMaker DecodeShader(SourceFile& file) {
    const auto readInclude = [&](std::string_view name) {
        // A sibling file wins over an include of the same name from ShaderFiles, which is asked
        // when there is no sibling reader or it finds nothing.
        const std::optional<Bytes> sibling = file.readSibling ? file.readSibling(name) : std::nullopt;
        return sibling ? std::string(AsText(*sibling)) : ShaderFiles::ReadInclude(name);
    };
    // The closure captures the parsed source alone. It outlives this call, whereas readInclude is
    // a local that refers to `file`.
    return [source = ShaderSource::Parse(AsText(file.content), readInclude)](ImportContext& context) {
        context.Add(MakeAsset<Shader>(source));
    };
}

/// A text is the name that a shader gives itself; anything else refers to its asset.
Ref<Shader> ResolveShader(const Json& reference, const ImportContext& context) {
    if (!reference.IsString()) return context.Resolve<Shader>(reference);
    const Ref<Shader> shader = Shader::Find(reference.AsString());
    // A text that no shader goes by is still tried as a reference to an asset. When a text would
    // fit both, the shader of that name wins.
    return shader ? shader : context.Resolve<Shader>(reference);
}

/// The part of a material's file that refers to no other asset.
struct MaterialValues {
    std::vector<std::pair<PropertyId, Vector4>> vectors;
    std::vector<PropertyId> keywords;
    int queue;

    // Flattens four sections into one list of vectors, in the order floats, colors, vectors,
    // tiling. DecodeMaterial applies them in this order, so a later section wins for the same id.
    // A missing queue becomes -1, which leaves the choice to the shader.
    explicit MaterialValues(const Json& data) : queue(data["queue"].AsInt(-1)) {
        // A float goes into x, so 0.5 becomes (0.5, 0, 0, 0); Material::GetFloat reads x back.
        for (const auto& [name, value] : data["floats"].AsObject())
            vectors.push_back({name, {value.AsFloat(), 0, 0, 0}});
        for (const auto& [name, value] : data["colors"].AsObject())
            vectors.push_back({name, Read<Color>(value).ToVector()});
        for (const auto& [name, value] : data["vectors"].AsObject()) vectors.push_back({name, Read<Vector4>(value)});
        for (const auto& [name, value] : data["tiling"].AsObject()) {
            // The key is the texture's name but the value is stored under its tiling id, with the
            // scale in x and y and the offset in z and w, as Material::GetTiling reads it.
            vectors.push_back({PropertyId(name).GetTilingId(), Read<Vector4>(value)});
        }
        for (const Json& keyword : data["keywords"].AsArray()) keywords.push_back(keyword.AsString());
    }
};

AssetMaker DecodeMaterial(SourceFile& file) {
    const Json data = file.ParseJson();
    if (data["shader"].IsNull()) throw DataError("the material names no shader");
    // These captures copy what they need out of `data`, a local that is gone when the closure
    // runs.
    return [name = file.name, shader = data["shader"], textures = data["textures"].AsObject(),
            values = MaterialValues(data)](ImportContext& context) {
        const Ref<Material> material = MakeAsset<Material>(ResolveShader(shader, context));
        // The constructor has named the material after its shader; the file's name replaces that.
        material->SetName(name);
        material->SetRenderQueue(values.queue);
        for (const auto& [id, value] : values.vectors) material->SetVector(id, value);
        for (const PropertyId keyword : values.keywords) material->SetKeyword(keyword, true);
        // Textures stay as Json up to this point because only the context can resolve them.
        for (const auto& [id, texture] : textures) material->SetTexture(id, context.Resolve<Texture>(texture));
        context.Add(material);
    };
}

AssetMaker DecodeVariants(SourceFile& file) {
    // The shader references stay as Json until there is a context, while keywords and the skinned
    // flag are read at once.
    std::vector<std::tuple<Json, NameSet, bool>> variants;
    const Json data = file.ParseJson();
    for (const Json& entry : data.AsArray()) {
        variants.emplace_back(entry["shader"], ReadNames(entry["keywords"]), entry["skinned"].AsBool(false));
    }
    return [variants](ImportContext& context) {
        const auto collection = MakeAsset<ShaderVariantCollection>();
        for (const auto& [shader, keywords, skinned] : variants) {
            collection->Add(ResolveShader(shader, context), keywords, skinned);
        }
        context.Add(collection);
    };
}

const Importer kPictures({".png", ".jpg", ".jpeg", ".webp"}, Texture2D::StaticType, DecodePicture);
const Importer kShaders({".shader"}, Shader::StaticType, DecodeShader);
const Importer kMaterials({".material.json"}, Material::StaticType, DecodeMaterial);
const Importer kVariants({".variants.json"}, ShaderVariantCollection::StaticType, DecodeVariants);

}  // namespace
}  // namespace ferro

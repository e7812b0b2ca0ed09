/*
 * Turns a glTF file, text or binary, into nodes, parts, surfaces, pictures and clips in the
 * engine's axes. Decode calls Parse, which checks the JSON before tinygltf may follow its numbers,
 * and then hands the parsed model to a Converter. The Converter adds nodes first, because parts
 * and clips find their bones through the node numbers that this step fills in. Pictures stay views
 * into the parsed model, so Decode passes ownership of that model on with them. Input that cannot
 * be used ends in a DataError, while some lesser faults are only logged.
 */
#include "platform/engine/animation/GltfModel.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/animation/GltfAccessors.h"
#include "platform/engine/animation/GltfMeshes.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/content/Importer.h"

namespace ferro {
namespace {

constexpr int kNone = GltfModel::kNone;
// AddNode recurses once a level, so this bounds the stack. A root has depth 0, so a chain of 201
// nodes passes and the next one throws.
constexpr int kDeepestNode = 200;
/// Of the whole file, whose meshes and clips may all name the same large accessor.
constexpr size_t kMostElements = 1 << 23;
constexpr std::string_view kDataUri = "data:";

// The parser reads and decodes nothing by itself.
tinygltf::FsCallbacks SiblingsOf(const SourceFile& file) {
    // A source without a reader and a sibling that is not found both return false, which tells the
    // parser that the read failed.
    const auto read = [](Bytes* content, std::string*, const std::string& path, void* user) {
        const auto& source = *static_cast<const SourceFile*>(user);
        const std::optional<Bytes> found = source.readSibling ? source.readSibling(path) : std::nullopt;
        if (found) *content = *found;
        return found.has_value();
    };
    // Every path is said to exist, so that the decision falls in the read callback, where the
    // sibling is looked up. The callbacks hold a bare pointer to the file, which must outlive the
    // parser.
    return {.FileExists = [](const std::string&, void*) { return true; },
            .ExpandFilePath = [](const std::string& path, void*) { return path; },
            .ReadWholeFile = read,
            .WriteWholeFile = [](std::string*, const std::string&, const Bytes&, void*) { return false; },
            .user_data = const_cast<SourceFile*>(&file)};
}

// Stores the encoded bytes where tinygltf would put decoded pixels, so that GetPicture can hand
// out the picture file itself. An image in a buffer view is left empty here and read by GetPicture
// through ReadBufferView.
bool KeepImageFile(tinygltf::Image* image, int, std::string*, std::string*, int, int, const uint8_t* bytes, int size,
                   void*) {
    // The range of a buffer view has not been checked yet.
    if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
    return true;
}

// The file header takes 12 bytes and the first chunk's length and type 4 each, so the JSON starts
// at byte 20. The size check comes first, or the subtraction below would wrap around. In a file of
// 100 bytes a length of 80 passes and 81 throws.
std::string_view JsonChunkOf(ByteView binaryFile) {
    constexpr size_t kLengthOffset = 12, kChunkOffset = 20;
    if (binaryFile.size() < kChunkOffset) throw DataError("the file is cut short");
    uint32_t length = 0;
    // Copied rather than cast, since a view of bytes promises no alignment. The length is
    // little-endian in the file and is taken in the machine's own order, so the two must agree.
    std::memcpy(&length, &binaryFile[kLengthOffset], sizeof length);
    if (length > binaryFile.size() - kChunkOffset) throw DataError("the file is cut short");
    return AsText(binaryFile.subspan(kChunkOffset, length));
}

// Looks at the kind and the sign only. Whether the number lies within its table is left to
// Referenced.
bool IsIndex(const Json& value) {
    return value.IsInteger() && value.AsInt64() >= 0;
}

// The parser passes over these without a word, and the model is drawn white or from another scene.
std::vector<std::string> FindFieldsOfTheWrongKind(const Json& json) {
    std::vector<std::string> fields;
    if (!json["scene"].IsNull() && !IsIndex(json["scene"])) fields.emplace_back("scene");
    const Json& materials = json["materials"];
    for (size_t i = 0; materials.IsArray() && i < materials.AsArray().size(); ++i) {
        const Json& base = materials.AsArray()[i]["pbrMetallicRoughness"];
        const std::string field = fmt::format("materials[{}].pbrMetallicRoughness", i);
        if (!base.IsNull() && !base.IsObject()) fields.push_back(field);
        const Json& texture = base["baseColorTexture"];
        // A texture object without an index is listed as well, unlike a texture without a source
        // below, which glTF allows.
        if (!texture.IsNull() && !IsIndex(texture["index"])) fields.push_back(field + ".baseColorTexture.index");
    }
    const Json& textures = json["textures"];
    for (size_t i = 0; textures.IsArray() && i < textures.AsArray().size(); ++i) {
        const Json& source = textures.AsArray()[i]["source"];
        if (!source.IsNull() && !IsIndex(source)) fields.push_back(fmt::format("textures[{}].source", i));
    }
    const Json& images = json["images"];
    for (size_t i = 0; images.IsArray() && i < images.AsArray().size(); ++i) {
        // The parser refuses a URI that is not a text.
        const Json& uri = images.AsArray()[i]["uri"];
        if (uri.IsString() && uri.AsString().empty()) fields.push_back(fmt::format("images[{}].uri", i));
    }
    return fields;
}

/// The file as a line names it, so that files of one name in several bundles are told apart.
std::string Named(const SourceFile& file) {
    if (file.bundle.empty()) return fmt::format("'{}'", file.path);
    return fmt::format("'{}' of the bundle '{}'", file.path, file.bundle);
}

// The parser follows these numbers unchecked, and recurses as deep as the text nests.
void CheckBeforeParsing(std::string_view text, std::string_view named) {
    const Json json = Json::Parse(text);
    if (const std::vector<std::string> fields = FindFieldsOfTheWrongKind(json); !fields.empty()) {
        EngineLog::Warning("{} gives fields of the wrong kind, which are passed over: {}", named,
                           fmt::join(fields, ", "));
    }
    for (const Json& mesh : json["meshes"].AsArray()) {
        for (const Json& primitive : mesh["primitives"].AsArray()) {
            // Morph targets, attributes and indices all map a name to an accessor, so the indices
            // are wrapped as a table of one entry and a single loop checks them all. A primitive
            // with two targets, attributes and indices gives four tables.
            Json::Array tables = primitive["targets"].AsArray();
            tables.push_back(primitive["attributes"]);
            if (!primitive["indices"].IsNull()) tables.push_back(Json::Members{{"indices", primitive["indices"]}});
            for (const Json& table : tables) {
                for (const auto& [name, index] : table.AsObject()) {
                    const Json& view = Referenced(json["accessors"].AsArray(), index.AsInt(), "accessor")["bufferView"];
                    // An accessor may have no buffer view, which glTF reads as zeros, so only a
                    // view that is given is checked.
                    if (!view.IsNull()) Referenced(json["bufferViews"].AsArray(), view.AsInt(), "buffer view");
                }
            }
        }
    }
    const Json::Array& required = json["extensionsRequired"].AsArray();
    // No extension is supported as a requirement, so the first one listed is enough to refuse the
    // file.
    if (!required.empty()) throw DataError(fmt::format("it needs the extension {}", required[0].AsString()));
}

tinygltf::Model Parse(const SourceFile& file) {
    const std::string_view content = AsText(file.content);
    // Keeps the cast to unsigned below from losing part of the size.
    if (content.size() > INT32_MAX) throw DataError("the file is too large");
    const bool binary = content.starts_with("glTF");
    // Must come before the parser is run. The binary form keeps its JSON in the first chunk, so
    // only that stretch is checked as text.
    CheckBeforeParsing(binary ? JsonChunkOf(file.content) : content, Named(file));

    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks(SiblingsOf(file));
    parser.SetImageLoader(KeepImageFile, nullptr);
    tinygltf::Model model;
    std::string errors, warnings;
    const auto size = static_cast<unsigned>(content.size());
    const bool parsed = binary ? parser.LoadBinaryFromMemory(&model, &errors, &warnings, file.content.data(), size)
                               : parser.LoadASCIIFromString(&model, &errors, &warnings, content.data(), size, "");
    // The parser may report several lines; they are joined so that the message stays on one.
    if (!parsed) throw DataError(ReplaceAll(Trim(errors), "\n", " "));
    return model;
}

// Components without a number keep those of `absent`, and numbers past the fourth are ignored. Two
// numbers 0.5 and 0.2 with an `absent` of ones give (0.5, 0.2, 1, 1).
Vector4 ToVector4(std::span<const double> numbers, Vector4 absent) {
    for (int i = 0; i < std::ssize(numbers) && i < Vector4::length(); ++i) absent[i] = static_cast<float>(numbers[i]);
    return absent;
}

// Fields that the node leaves out are empty arrays and fall back to no movement, the default
// rotation and a scale of one. A matrix of 16 numbers replaces all three.
void ReadPose(const tinygltf::Node& source, GltfModel::Node& node) {
    Vector4 position = ToVector4(source.translation, {});
    Quaternion rotation = ToQuaternion(ToVector4(source.rotation, ToVector(Quaternion())));
    node.scale = Vector3(ToVector4(source.scale, Vector4(1)));
    if (source.matrix.size() == 16) {
        // The matrix is stored column by column: numbers 0 to 11 hold the three axes and 12 to 15
        // the position, each with a fourth number that is dropped.
        const auto column = [&](size_t i) { return ToVector4(std::span(source.matrix).subspan(4 * i), {}); };
        glm::mat3 axes{Vector3(column(0)), Vector3(column(1)), Vector3(column(2))};
        node.scale = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
        // A negative determinant means that the matrix mirrors, which no quaternion can express,
        // so the mirroring goes into the x scale. Axes (-2,0,0), (0,3,0), (0,0,1) have lengths 2,
        // 3 and 1 and determinant -6; the scale becomes (-2,3,1), and dividing by it leaves the
        // identity for quat_cast.
        if (glm::determinant(axes) < 0) node.scale.x = -node.scale.x;
        for (int i = 0; i < 3; ++i) axes[i] /= node.scale[i];
        rotation = glm::quat_cast(axes);
        position = column(3);
    }
    // Mirroring x negates the x of a position but the y and z of a quaternion: a turn of 90
    // degrees about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Scale runs along the
    // node's own axes and stays as it is.
    node.position = Vector3(position * kMirrorPosition);
    node.rotation = Normalized(ToQuaternion(ToVector(rotation) * kMirrorRotation));
}

// Names other than the two tested here, LINEAR among them, read as linear.
Interpolation ReadInterpolation(std::string_view name) {
    if (name == "STEP") return Interpolation::Step;
    return name == "CUBICSPLINE" ? Interpolation::Cubic : Interpolation::Linear;
}

// Holds the state of one conversion. Convert moves the model out, so it may be called only once,
// and the source must outlive both the converter and the pictures that view it.
class Converter {
public:
    // Each node starts as kNone; after the walk from the roots, that still marks the nodes which
    // the scene does not reach.
    explicit Converter(const tinygltf::Model& source) : mSource(source), mNodeOf(source.nodes.size(), kNone) {}

    /// Of the images that surfaces show, those whose embedded picture was not read, with its media type.
    const std::map<int, std::string>& GetUnreadPictures() const { return mUnreadPictures; }

    GltfModel Convert() {
        for (const int root : FindRoots()) AddNode(root, kNone, 0);
        // Every material is added in the file's order, so a material's number is also its
        // surface's number. GetPart relies on this.
        for (const tinygltf::Material& material : mSource.materials) AddSurface(material);
        // Waits until the whole tree is numbered, since a skin may name joints that come later in
        // it. Nodes outside the scene are passed over, and so are meshes that only they use.
        for (size_t i = 0; i < mSource.nodes.size(); ++i) {
            const tinygltf::Node& node = mSource.nodes[i];
            if (mNodeOf[i] != kNone && node.mesh >= 0) mModel.nodes[mNodeOf[i]].part = GetPart(node.mesh, node.skin);
        }
        for (const tinygltf::Animation& animation : mSource.animations) AddClip(animation);
        return std::move(mModel);
    }

private:
    // A file without a default scene shows its first one, as -1 is raised to 0. A file without
    // scenes starts from the nodes that are nobody's child: if node 0 has child 1 and node 2
    // stands alone, the roots are 0 and 2.
    std::vector<int> FindRoots() const {
        if (!mSource.scenes.empty())
            return Referenced(mSource.scenes, std::max(mSource.defaultScene, 0), "scene").nodes;
        std::set<int> roots;
        for (int i = 0; i < std::ssize(mSource.nodes); ++i) roots.insert(i);
        for (const tinygltf::Node& node : mSource.nodes) {
            for (const int child : node.children) roots.erase(child);
        }
        return {roots.begin(), roots.end()};
    }

    void AddNode(int index, int parent, int depth) {
        const tinygltf::Node& source = Referenced(mSource.nodes, index, "node");
        // Catches a node with two parents as well as a cycle, which would otherwise recurse until
        // the depth limit.
        if (mNodeOf[index] != kNone) throw DataError(fmt::format("node {} lies in the tree twice", index));
        if (depth > kDeepestNode) throw DataError("its nodes nest too deep");
        // Set before the children are visited, so that they find their parent's number and a cycle
        // finds the node taken. The parent is also stored first, which keeps every parent ahead of
        // its children.
        mNodeOf[index] = static_cast<int>(mModel.nodes.size());

        // Clips find bones by name, so a name in use gets the node's number added until it is
        // free: a second "arm" at node 5 becomes "arm.5", and "arm.5.5" if that is taken too.
        GltfModel::Node node{.name = source.name.empty() ? fmt::format("node{}", index) : source.name,
                             .parent = parent};
        while (!mNames.insert(node.name).second) node.name += fmt::format(".{}", index);
        ReadPose(source, node);
        mModel.nodes.push_back(std::move(node));
        for (const int child : source.children) AddNode(child, mNodeOf[index], depth + 1);
    }

    void AddSurface(const tinygltf::Material& material) {
        const auto& base = material.pbrMetallicRoughness;
        const int texture = base.baseColorTexture.index;
        // Either link may be missing, the material's texture or the texture's source. Both cases
        // end as a negative image and a surface without a picture.
        const int image = texture < 0 ? kNone : Referenced(mSource.textures, texture, "texture").source;
        mModel.surfaces.push_back({material.name, FromLinear(ToVector4(base.baseColorFactor, Vector4(1))),
                                   image < 0 ? kNone : GetPicture(image)});
    }

    // Gives the model's number for an image and adds its picture on first sight. An image without
    // bytes gives kNone rather than an error.
    int GetPicture(int image) {
        const tinygltf::Image& source = Referenced(mSource.images, image, "image");
        const ByteView file = source.bufferView >= 0 ? ReadBufferView(mSource, source.bufferView) : source.image;
        // The parser keeps the URI of an embedded picture whose media type it does not read.
        if (file.empty() && source.bufferView < 0 && source.uri.starts_with(kDataUri)) {
            const std::string_view type = std::string_view(source.uri).substr(kDataUri.size());
            // The media type ends at the first semicolon or comma, so "data:image/webp;base64,..."
            // is kept as "image/webp". Several surfaces that show the image leave one entry.
            mUnreadPictures.emplace(image, type.substr(0, std::min(type.find(';'), type.find(','))));
        }
        // A part's textures often travel in another bundle than its mesh.
        if (file.empty()) return kNone;
        const int next = static_cast<int>(mModel.pictures.size());
        // The parser keeps no URI for a picture that the text embeds.
        const bool embedded = source.bufferView < 0 && source.uri.empty();
        const int picture = embedded ? mEmbeddedPictureOf.try_emplace(AsText(file), next).first->second
                                     : mPictureOf.try_emplace(PictureKey(source, file), next).first->second;
        // The lookup returns `next` only if the key was new. With three pictures stored, a new key
        // gets 3 and is added, while a known one gives 0 to 2 and adds nothing.
        if (picture == next) mModel.pictures.push_back(file);
        return picture;
    }

    // Images that name one sibling file, or one stretch of a buffer, share a key. Their bytes are never compared:
    // views of one large buffer may be many and long. Embedded pictures are told apart by their bytes, which each
    // holds apart from all others in the file's text.
    static std::string PictureKey(const tinygltf::Image& source, ByteView file) {
        // The path is normalised and lowered, so "./Skin.PNG" and "skin.png" share the key
        // "file:skin.png".
        if (source.bufferView < 0) {
            return "file:" + ToLower(std::filesystem::path(source.uri).lexically_normal().native());
        }
        return fmt::format("bytes:{}:{}", static_cast<const void*>(file.data()), file.size());
    }

    // Parts are told apart by mesh and skin together, because bind poses and bones lie in the
    // part: one mesh under two skins becomes two parts, and nodes that share both share one.
    int GetPart(int meshIndex, int skinIndex) {
        const auto [entry, isNew] = mPartOf.try_emplace({meshIndex, skinIndex}, static_cast<int>(mModel.parts.size()));
        if (!isNew) return entry->second;

        const tinygltf::Mesh& source = Referenced(mSource.meshes, meshIndex, "mesh");
        GltfModel::Part& part = mModel.parts.emplace_back(GltfModel::Part{.name = source.name});
        for (const tinygltf::Primitive& primitive : source.primitives) {
            const size_t verticesBefore = part.mesh.positions.size();
            AppendPrimitive(part.mesh, mSource, primitive);
            // Counted by what was really added: 4 new vertices and a sub-mesh of 6 entries cost
            // 10.
            Spend(part.mesh.positions.size() - verticesBefore + part.mesh.subMeshes.back().size());
            // Called for its check alone, since the number is used as a surface's below.
            if (primitive.material >= 0) Referenced(mSource.materials, primitive.material, "material");
            part.surfaces.push_back(std::max(primitive.material, kNone));
        }
        if (skinIndex >= 0) {
            const tinygltf::Skin& skin = Referenced(mSource.skins, skinIndex, "skin");
            part.mesh.bindPoses = ReadBindPoses(mSource, skin);
            // Keeps one bone for each joint so that the order matches the bind poses; a joint
            // outside the scene stays in the list as kNone.
            for (const int joint : skin.joints) part.bones.push_back(Referenced(mNodeOf, joint, "node"));
        } else {
            // Without a skin there are no bones for the weights to refer to.
            part.mesh.boneWeights.clear();
        }
        if (const std::string_view problem = part.mesh.FindProblem(); !problem.empty()) {
            throw DataError(fmt::format("mesh {}: {}", meshIndex, problem));
        }
        return entry->second;
    }

    void AddClip(const tinygltf::Animation& animation) {
        struct Path {
            std::string_view name;
            BoneProperty property;
            Vector4 mirror;
        };
        static constexpr Path kPaths[] = {{"translation", BoneProperty::Position, kMirrorPosition},
                                          {"rotation", BoneProperty::Rotation, kMirrorRotation},
                                          {"scale", BoneProperty::Scale, {1, 1, 1, 1}}};

        ClipData& clip = mModel.clips.emplace_back(ClipData{.name = animation.name});
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            const auto path = std::ranges::find(kPaths, channel.target_path, &Path::name);
            // Passes over channels without a target node and those for other paths, such as morph
            // weights.
            if (path == std::end(kPaths) || channel.target_node < 0) continue;
            const int node = Referenced(mNodeOf, channel.target_node, "node");
            if (node == kNone) continue;
            const auto& sampler = Referenced(animation.samplers, channel.sampler, "sampler");
            // Uses the model's name for the node, which AddNode may have changed to make it
            // unique, not the file's.
            clip.curves.push_back({mModel.nodes[node].name, path->property, ReadKeys(sampler, path->mirror)});
        }
    }

    // In a cubic track the slopes are mirrored along with the values, as a mirrored curve needs.
    // The KeyTrack constructor then checks that times and values fit together.
    KeyTrack ReadKeys(const tinygltf::AnimationSampler& sampler, Vector4 mirror) {
        std::vector<float> times;
        for (const Vector4& time : ReadVectors(mSource, sampler.input)) times.push_back(time.x);
        std::vector<Vector4> values = ReadVectors(mSource, sampler.output);
        for (Vector4& value : values) value *= mirror;
        Spend(values.size());
        return {std::move(times), std::move(values), ReadInterpolation(sampler.interpolation)};
    }

    // One sum runs over all parts and clips, so many small uses of a large accessor add up.
    // Reaching the limit exactly still passes.
    void Spend(size_t elements) {
        if ((mElements += elements) > kMostElements) throw DataError("the model is too large");
    }

    const tinygltf::Model& mSource;
    GltfModel mModel;
    // From the file's numbers to the model's.
    std::vector<int> mNodeOf;
    std::map<std::string, int> mPictureOf;
    // The keys are views of image bytes in mSource, so the pictures are compared without being
    // copied.
    std::map<std::string_view, int> mEmbeddedPictureOf;
    std::map<std::pair<int, int>, int> mPartOf;
    std::map<int, std::string> mUnreadPictures;
    std::set<std::string> mNames;
    size_t mElements = 0;
};

}  // namespace

GltfModel GltfModel::Decode(const SourceFile& file) {
    // Shared, because the pictures of the finished model are views into it.
    const auto source = std::make_shared<const tinygltf::Model>(Parse(file));
    Converter converter(*source);
    GltfModel model = converter.Convert();
    // A file of clips alone shows nothing by intent.
    if (model.nodes.empty() && (!source->meshes.empty() || source->animations.empty())) {
        EngineLog::Warning("{} has no scene with nodes, so it shows nothing", Named(file));
    }
    if (const auto& unread = converter.GetUnreadPictures(); !unread.empty()) {
        std::vector<std::string> images;
        for (const auto& [image, type] : unread) images.push_back(fmt::format("images[{}] ({})", image, type));
        EngineLog::Warning(
            "{} embeds pictures of a media type that is not read, and what shows them has no texture: {}", Named(file),
            fmt::join(images, ", "));
    }
    // Without pictures nothing refers to the parsed file, and it is freed on return.
    if (!model.pictures.empty()) model.pictureSource = source;
    return model;
}

}  // namespace ferro

/*
 * Loads glTF models, mostly variants of one small arm, from bundles built in memory and checks the
 * meshes, clips, materials and pixels that come out. Variants are made by replacing exact pieces
 * of the arm's JSON, so its spelling and spacing matter to nearly every test. Most tests open a
 * bundle, load an asset by name and read the captured log; some also place the model in the scene
 * and look at the drawn frame. The later ones cover limits on pixels, bytes and memory, and
 * damaged input.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Template.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "writers/GltfWriter.h"

namespace ferro {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// A red bar from x = 4 to 24 that faces +z. Its one bone stands at x = 4 and turns it upright within a second.
constexpr std::string_view kArm = R"({
    "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
    "nodes": [{"name": "Skin", "mesh": 0, "skin": 0}, {"name": "Rig", "children": [2]},
              {"name": "Elbow", "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1]}],
    "meshes": [{"name": "bar", "primitives": [{
        "attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2, "TEXCOORD_0": 7}, "indices": 3, "material": 0}]}],
    "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
    "skins": [{"joints": [2], "inverseBindMatrices": 4}],
    "animations": [{"name": "raise", "samplers": [{"input": 5, "output": 6}],
                    "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}],
    "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
        {"componentType": 5121, "count": 4, "type": "VEC4"},
        {"bufferView": 1, "byteOffset": 8, "componentType": 5121, "normalized": true, "count": 4, "type": "VEC4"},
        {"bufferView": 1, "componentType": 5121, "count": 6, "type": "SCALAR"},
        {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 1, "type": "MAT4"},
        {"bufferView": 0, "byteOffset": 112, "componentType": 5126, "count": 2, "type": "SCALAR"},
        {"bufferView": 0, "byteOffset": 120, "componentType": 5126, "count": 2, "type": "VEC4"},
        {"componentType": 5126, "count": 4, "type": "VEC2", "sparse": {"count": 1,
            "indices": {"bufferView": 1, "byteOffset": 1, "componentType": 5121}, "values": {"bufferView": 0, "byteOffset": 112}}}],
    "bufferViews": [{"buffer": 0, "byteLength": 152}, {"buffer": 0, "byteOffset": 152, "byteLength": 24}],
    "buffers": [{"uri": "arm.bin", "byteLength": 176}]})";

// Builds the 176 bytes that the arm's accessors point into. The first view has 152 bytes of
// floats: positions from 0, the inverse bind matrix from 48, the key times from 112 and two
// rotations from 120. The second view has 24 bytes: six indices, two bytes of padding and four
// weights of four bytes. Any change here must keep these offsets in step with the JSON.
std::string ArmBuffer() {
    // The sine and cosine of 45 degrees, so the second rotation is a quarter turn about z. The -4
    // in the matrix undoes the bone's place at x = 4.
    constexpr float kHalfRoot = 0.70710678f;
    // clang-format off
    const float numbers[] = {4, -3, 0,  24, -3, 0,  24, 3, 0,  4, 3, 0,
                             1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  -4, 0, 0, 1,
                             0, 1,
                             0, 0, 0, 1,  0, 0, kHalfRoot, kHalfRoot};
    const uint8_t bytes[] = {0, 1, 2, 0, 2, 3, 0, 0,
                             255, 0, 0, 0,  255, 0, 0, 0,  255, 0, 0, 0,  255, 0, 0, 0};
    // clang-format on
    return std::string(reinterpret_cast<const char*>(numbers), sizeof numbers) + std::string(AsText(bytes));
}

// Packs JSON and buffer into a GLB: a header of 12 bytes, then two chunks that each start with a
// length and a type. The buffer loses its uri, since that is how glTF refers to the binary chunk.
std::string ToBinaryForm(std::string json) {
    // Copies the low four bytes of the number, which relies on a little-endian machine.
    const auto word = [](size_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    json = ReplaceAll(json, R"("uri": "arm.bin",)", "");
    // A chunk must end on a multiple of four, and JSON is padded with spaces: 1001 bytes become
    // 1004. The buffer's 176 bytes need no padding.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    // The explicit length of 4 keeps the zero that ends the chunk's type.
    const std::string chunks =
        word(json.size()) + "JSON" + json + word(ArmBuffer().size()) + std::string("BIN\0", 4) + ArmBuffer();
    return "glTF" + word(2) + word(chunks.size() + 12) + chunks;
}

// The model lies in a folder with its buffer beside it, so the uri "arm.bin" has to be resolved
// from the model's own place. The options are JSON and apply to that one file.
Ref<Bundle> OpenArm(std::string_view json, std::string_view options = "{}") {
    return OpenBundle({{"parts/arm.gltf", std::string(json)},
                       {"parts/arm.bin", ArmBuffer()},
                       {"bundle.json", fmt::format(R"({{"files": {{"parts/arm.gltf": {}}}}})", options)}});
}

TEST(Gltf, ASkinnedModelIsDrawnAsItsClipMovesIt) {
    AddTestCamera();
    const Handle<GameObject> arm = OpenArm(kArm, R"({"player": "Animator"})")->Load<Template>("arm")->Instantiate();
    RunFrameOf(0);
    EXPECT_THAT(ScreenPixel(32 - 18, 32), IsColor(Color::Black())) << "it faces +z, away from the camera";

    // From the front it looks as it does in the modelling tool.
    arm->GetTransform().SetEulerAngles({0, 180, 0});
    RunFrameOf(0);
    // The bar now covers x = 4 to 24 right of the centre at 32, so pixel 50 lies on it and pixel
    // (36, 48) above it.
    EXPECT_THAT(ScreenPixel(32 + 18, 32), IsColor(kRed));
    EXPECT_THAT(ScreenPixel(32 + 4, 32 + 16), IsColor(Color::Black()));

    // One second in, the bone has turned the bar upright around x = 4. It now reaches from y = 0
    // to 20, so the two pixels have swapped colours.
    RunFrameOf(1);
    EXPECT_THAT(ScreenPixel(32 + 18, 32), IsColor(Color::Black()));
    EXPECT_THAT(ScreenPixel(32 + 4, 32 + 16), IsColor(kRed));
}

TEST(Gltf, BothFormsGiveMeshesAndClipsByName) {
    const Ref<Bundle> binary = OpenBundle({{"arm.glb", ToBinaryForm(std::string(kArm))}});
    const Ref<Bundle> text = OpenArm(kArm, R"({"loop": ["raise"]})");
    for (const Ref<Bundle>& bundle : {binary, text}) {
        const MeshData& mesh = bundle->Load<Mesh>("bar")->GetData();
        // The file says 24: x is mirrored on loading to change the handedness of the space.
        EXPECT_EQ(mesh.positions[1], Vector3(-24, -3, 0));
        // The UV accessor has no view, so its values are zeros except where the sparse part
        // replaces them. The sparse index is byte 1 of the index data, which is 1, and its value
        // is the pair of key times (0, 1). Loading flips v, which turns (0, 1) into (0, 0) and the
        // zeros into (0, 1).
        EXPECT_EQ(mesh.uv, (std::vector<Vector2>{{0, 1}, {0, 0}, {0, 1}, {0, 1}}));
        EXPECT_EQ(bundle->Load<AnimationClip>("raise")->GetLength(), 1);
        EXPECT_EQ(bundle->Load<AnimationClip>("raise")->IsLooping(), bundle == text);
        EXPECT_TRUE(bundle->GetMainAsset()->Is<Template>());
    }
}

TEST(Gltf, AFileOfClipsAloneMovesAnotherFilesBones) {
    // Without mesh and skin the file holds no model, and its name then leads to the clip itself.
    const Ref<Bundle> clips = OpenArm(ReplaceAll(kArm, R"(, "mesh": 0, "skin": 0)", ""));
    const Ref<AnimationClip> clip = Cast<AnimationClip>(clips->Load("arm"));
    ASSERT_TRUE(clip);
    const Handle<GameObject> body = GameObject::Create();
    // The bone is found by name although no Rig stands above it as in the file.
    const Handle<GameObject> elbow = GameObject::Create("Elbow", body->GetTransform());
    clip->SampleAnimation(*body, 0.5f);
    // Half of the quarter turn is 45 degrees; the mirrored x reverses its sense, and -45 reads as
    // 315.
    EXPECT_NEAR(elbow->GetTransform().GetLocalEulerAngles().z, 315, 0.1f);
}

TEST(Gltf, TheBaseTextureComesFromASibling) {
    const Image picture{1, 2, {Color32::From(kGreen), Color32::From(kBlue)}};
    std::string json = ReplaceAll(kArm, R"("baseColorFactor": [1, 0, 0, 1])", R"("baseColorTexture": {"index": 0})");
    // This replacement also drops the default scene, so the model must load without one.
    json = ReplaceAll(json, R"("scene": 0,)", R"("textures": [{"source": 0}], "images": [{"uri": "paint.png"}],)");
    const Ref<Bundle> bundle = OpenBundle(
        {{"arm.gltf", json}, {"arm.bin", ArmBuffer()}, {"paint.png", std::string(AsText(picture.EncodePng()))}});
    const auto renderer = bundle->Load<Template>("arm")->Instantiate()->GetComponentInChildren<SkinnedMeshRenderer>();
    EXPECT_THAT(Cast<Texture2D>(renderer->GetSharedMaterial()->GetMainTexture())->GetPixel(0, 1), IsColor(kBlue));
}

/// The arm in two halves, "Paint" and "Half", whose materials show these picture files; "Spare" shows the third and is
/// drawn nowhere.
std::string ArmShowing(std::string_view paint, std::string_view half, std::string_view spare) {
    // Draws the same triangles a second time with material 1, so one mesh shows two materials. The
    // third material has no primitive.
    std::string json = ReplaceAll(kArm, R"("indices": 3, "material": 0})",
                                  R"("indices": 3, "material": 0}, {"attributes": {"POSITION": 0, "JOINTS_0": 1,
                                      "WEIGHTS_0": 2, "TEXCOORD_0": 7}, "indices": 3, "material": 1})");
    json = ReplaceAll(json, R"([{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}])",
                      R"([{"name": "Paint", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}},
                          {"name": "Half", "pbrMetallicRoughness": {"baseColorTexture": {"index": 1}}},
                          {"name": "Spare", "pbrMetallicRoughness": {"baseColorTexture": {"index": 2}}}])");
    return ReplaceAll(json, R"("scene": 0,)",
                      fmt::format(R"("textures": [{{"source": 0}}, {{"source": 1}}, {{"source": 2}}],
                                     "images": [{{"uri": "{}"}}, {{"uri": "{}"}}, {{"uri": "{}"}}], "scene": 0,)",
                                  paint, half, spare));
}

TEST(Gltf, PicturesAreDecodedOnceAndOnlyWhereAMeshShowsThem) {
    const Image picture{1, 2, {Color32::From(kGreen), Color32::From(kBlue)}};
    const TestFiles shared = {{"arm.bin", ArmBuffer()},
                              {"paint.png", std::string(AsText(picture.EncodePng()))},
                              {"broken.png", "no picture at all"},
                              {"plain.material.json", R"({"shader": "Engine/Opaque"})"}};
    // In the first case two spellings of one path must lead to one texture, and the broken picture
    // belongs to Spare alone. In the second the broken picture belongs to Half, but the options
    // put the bundle's own material in its place. Decoding it in either case would leave an error
    // in the log.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {ArmShowing("paint.png", "./paint.png", "broken.png"), "{}", true},
        {ArmShowing("paint.png", "broken.png", "broken.png"), R"({"materials": {"Half": "plain"}})", false},
    };
    for (const auto& [json, options, shareTexture] : cases) {
        const LogCapture log;
        TestFiles files = shared;
        files.emplace_back("arm.gltf", json);
        files.emplace_back("bundle.json", fmt::format(R"({{"files": {{"arm.gltf": {}}}}})", options));
        const Ref<Template> arm = OpenBundle(files)->Load<Template>("arm");
        ASSERT_TRUE(arm) << options;
        const auto materials = arm->Instantiate()->GetComponentInChildren<SkinnedMeshRenderer>()->GetSharedMaterials();
        ASSERT_EQ(materials.size(), 2u);
        const auto texture = Cast<Texture2D>(materials[0]->GetMainTexture());
        EXPECT_THAT(texture->GetPixel(0, 1), IsColor(kBlue));
        EXPECT_EQ(materials[1]->GetMainTexture() == texture, shareTexture) << options;
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
    }
}

TEST(Gltf, AModelWhosePicturesHoldTooManyPixelsIsRefusedUndecoded) {
    // Pixels are summed over the pictures that a mesh shows, each counted once. The first case is
    // 4096 x 4096 + 1 = 16777217. In the second both halves name the same file, so 8192 x 8192
    // counts a single time, and the pixel of Spare's picture is left out. The third adds one pixel
    // to that from pictures embedded in the JSON.
    const std::pair<std::string, std::string> cases[] = {
        {ArmShowing("large.png", "paint.png", "paint.png"), "16777217 pixels"},
        {ArmShowing("huge.png", "./huge.png", "paint.png"), "67108864 pixels"},
        {ArmShowing(DataUri(PngOf(kGreen)), DataUri(PngClaiming(8192, 8192)), "paint.png"), "67108865 pixels"},
    };
    for (const auto& [json, reason] : cases) {
        const LogCapture log;
        const Ref<Bundle> bundle = OpenBundle({{"arm.gltf", json},
                                               {"arm.bin", ArmBuffer()},
                                               {"paint.png", PngClaiming(1, 1)},
                                               {"large.png", PngClaiming(4096, 4096)},
                                               {"huge.png", PngClaiming(8192, 8192)}});
        EXPECT_FALSE(bundle->Load("arm")) << reason;
        EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr("arm.gltf"), HasSubstr(reason))));
    }
}

/// Two squares of 16 that face the camera side by side, around x = -8 and x = 8, each with a material of its own.
RiggedMesh TwoSquares(std::string leftPicture, std::string rightPicture) {
    RiggedMesh model{.name = "Squares"};
    for (const float centre : {-8.0f, 8.0f}) {
        // Indices count across the whole model, so the right square's corners start at 4.
        const auto first = static_cast<uint16_t>(model.vertices.size());
        for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
            model.vertices.push_back({{centre + 8 - corner.x * 16, -8 + corner.y * 16, 0}, -kForward, corner});
        }
        std::vector<uint16_t> triangles;
        // Both windings of each triangle are listed, which makes the squares visible from either
        // side.
        for (const int corner : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) triangles.push_back(first + corner);
        model.surfaces.push_back({centre < 0 ? "Left" : "Right", triangles});
    }
    // An empty string leaves the square without a picture.
    model.surfaces[0].picture = std::move(leftPicture);
    model.surfaces[1].picture = std::move(rightPicture);
    return model;
}

TEST(Gltf, EachEmbeddedPictureShowsWhereItBelongs) {
    AddTestCamera();
    const LogCapture log;
    // The red and green pictures travel inside the one binary file, so a mix-up of their ranges
    // would show as swapped or equal colours.
    const Ref<Template> squares =
        OpenBundle({{"squares.glb", WriteGltf(TwoSquares(PngOf(kRed), PngOf(kGreen)))}})->Load<Template>("squares");
    ASSERT_TRUE(squares);
    squares->Instantiate();
    RunFrameOf(0);
    SaveShot("embedded_pictures");
    // Pixels 24 and 40 are the middles of the squares around x = -8 and x = 8.
    EXPECT_THAT(ScreenPixel(32 - 8, 32), IsColor(kRed));
    EXPECT_THAT(ScreenPixel(32 + 8, 32), IsColor(kGreen));

    const Ref<Template> twins =
        OpenBundle({{"twins.glb", WriteGltf(TwoSquares(PngOf(kRed), PngOf(kRed)))}})->Load<Template>("twins");
    const auto materials = twins->Instantiate()->GetComponentInChildren<MeshRenderer>()->GetSharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->GetMainTexture(), materials[1]->GetMainTexture()) << "the same bytes are one picture";
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST(Gltf, AModelIsTheTemplateOfItsNameThoughOtherFilesShareIt) {
    const std::string model = WriteGltf(TwoSquares("", ""));
    const std::string controller = R"({"layers": [{"states": [{"name": "stand", "slot": "stand_tmp"}]}]})";
    // Both files would answer to the name "thing"; the model has to win over a controller and over
    // a picture alike.
    const TestFiles cases[] = {
        {{"thing.controller.json", controller}, {"thing.glb", model}},
        {{"thing.png", PngOf(kRed)}, {"thing.glb", model}},
    };
    for (const TestFiles& files : cases) {
        const LogCapture log;
        // The bundle's own name can play a part in choosing the main asset, so one name matches
        // the files and the other does not.
        for (const std::string_view bundleName : {"thing.ferro3d", "other.ferro3d"}) {
            const Ref<Bundle> bundle = OpenBundle(files, bundleName);
            EXPECT_TRUE(Cast<Template>(bundle->Load("thing"))) << files[0].first;
            const Ref<Template> main = Cast<Template>(bundle->GetMainAsset());
            ASSERT_TRUE(main) << files[0].first << " in " << bundleName;
            EXPECT_TRUE(main->Instantiate()->GetComponentInChildren<MeshRenderer>());
        }
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
    }

    // Where a namesake must stand in for a model that is damaged, the log says which.
    const LogCapture log;
    const Ref<Bundle> bundle =
        OpenBundle({{"thing.glb", "glTF"}, {"thing.controller.json", controller}}, "thing.ferro3d");
    EXPECT_TRUE(Cast<AnimatorController>(bundle->GetMainAsset()));
    EXPECT_EQ(log.Count("'thing.controller.json'"), 1);
}

#if defined(__SANITIZE_THREAD__)
// The thread sanitizer's shadow of every byte that the process touches is resident too, at several bytes a byte.
constexpr int64_t kResidentPerByte = 4;
#else
constexpr int64_t kResidentPerByte = 1;
#endif

/// The most that this process has held at once since the last call, beyond what it held then, in bytes.
int64_t GrowthOfPeakMemory() {
    // Finds the field in the status text and reads the number after it. The kernel gives these
    // sizes in kB, hence the factor of 1024.
    const auto read = [](std::string_view field) {
        std::stringstream status;
        status << std::ifstream("/proc/self/status").rdbuf();
        const std::string text = status.str();
        return std::stoll(text.substr(text.find(field) + field.size())) * 1024;
    };
    // Starts at 0, so the first call returns the whole peak. That call serves to set the starting
    // point, and its result is to be ignored.
    static int64_t before = 0;
    const int64_t growth = read("VmHWM:") - before;
    // Writing 5 starts the peak afresh from what is held now.
    std::ofstream("/proc/self/clear_refs") << "5";
    // VmRSS is what is held now, while VmHWM above is the highest value since the reset.
    before = read("VmRSS:");
    return growth;
}

TEST(Gltf, PicturesThatNoMeshShowsCostNoMemory) {
    constexpr int kImages = 64;
    constexpr size_t kPictureSize = size_t{8} << 20;
    // The file is 8 MiB and 64 bytes long, and picture i is the 8 MiB that start at byte i. The
    // views overlap, so 64 pictures fit in a file barely larger than one.
    std::string pictures(kPictureSize + kImages, '\0');
    // The pattern repeats after 251 bytes, more than the 64 shifts, so no two views hold equal
    // bytes and they cannot be merged into one picture.
    for (size_t i = 0; i < pictures.size(); ++i) pictures[i] = static_cast<char>(i % 251);
    std::string materials, textures, images, views;
    for (int i = 0; i < kImages; ++i) {
        materials += fmt::format(
            R"(, {{"name": "Spare{}", "pbrMetallicRoughness": {{"baseColorTexture": {{"index": {}}}}}}})", i, i);
        textures += fmt::format(R"({}{{"source": {}}})", i ? ", " : "", i);
        // The arm's own views are 0 and 1, so the pictures' views start at 2.
        images += fmt::format(R"({}{{"bufferView": {}, "mimeType": "image/png"}})", i ? ", " : "", i + 2);
        views += fmt::format(R"(, {{"buffer": 1, "byteOffset": {}, "byteLength": {}}})", i, kPictureSize);
    }
    std::string json = ReplaceAll(kArm, R"([1, 0, 0, 1]}}])", R"([1, 0, 0, 1]}})" + materials + "]");
    json = ReplaceAll(json, R"("byteLength": 24}])", R"("byteLength": 24})" + views + "]");
    json = ReplaceAll(
        json, R"("byteLength": 176}])",
        fmt::format(R"("byteLength": 176}}, {{"uri": "pictures.bin", "byteLength": {}}}])", pictures.size()));
    json = ReplaceAll(json, R"("scene": 0,)",
                      fmt::format(R"("textures": [{}], "images": [{}], "scene": 0,)", textures, images));
    // Opened before the measurement, so the bytes of the bundle itself do not count.
    const Ref<Bundle> bundle = OpenBundle({{"arm.gltf", json}, {"arm.bin", ArmBuffer()}, {"pictures.bin", pictures}});

    const LogCapture log;
    GrowthOfPeakMemory();
    EXPECT_TRUE(bundle->Load<Template>("arm"));
    // Copies of all the pictures would take 64 x 8 = 512 MiB, eight times the 64 MiB allowed here.
    EXPECT_LT(GrowthOfPeakMemory(), kResidentPerByte * (64 << 20));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST(Gltf, AFileThatReadsItsSiblingsOverAndOverIsRefused) {
    constexpr size_t kSize = size_t{1} << 20;
    std::string buffers;
    // The file is 1 MiB but is named 300 times. The sum of 300 MiB passes the limit of 268435456
    // bytes, which is 256 MiB, so the limit must count reads and not distinct files.
    for (int i = 0; i < 300; ++i) buffers += fmt::format(R"(, {{"uri": "big.bin", "byteLength": {}}})", kSize);
    const std::string json = ReplaceAll(kArm, R"("byteLength": 176}])", R"("byteLength": 176})" + buffers + "]");
    const LogCapture log;
    EXPECT_FALSE(
        OpenBundle({{"arm.gltf", json}, {"arm.bin", ArmBuffer()}, {"big.bin", std::string(kSize, 'x')}})->Load("arm"));
    EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr("arm.gltf"), HasSubstr("more than 268435456 bytes"))));
}

TEST(Gltf, FieldsOfTheWrongKindArePassedOverWithAWarning) {
    std::string painted = ReplaceAll(kArm, R"("baseColorFactor": [1, 0, 0, 1])", R"("baseColorTexture": {"index": 0})");
    painted = ReplaceAll(painted, R"("scene": 0,)",
                         R"("scene": 0, "textures": [{"source": 0}], "images": [{"uri": "paint.png"}],)");
    // Each row swaps one intact piece for an odd one and names the field that the warning must
    // mention. The model loads in spite of it, as the odd field is treated as absent.
    const std::array<std::string, 3> cases[] = {
        {R"({"index": 0})", R"({"index": -1})", "baseColorTexture"},
        {R"({"index": 0})", R"({"index": "0"})", "baseColorTexture"},
        {R"({"baseColorTexture": {"index": 0}})", R"([{"baseColorTexture": {"index": 0}}])", "pbrMetallicRoughness"},
        {R"("scene": 0)", R"("scene": "0")", "scene"},
        {R"({"source": 0})", R"({"source": -1})", "textures[0].source"},
        {R"({"source": 0})", R"({"source": "0"})", "textures[0].source"},
        {R"({"uri": "paint.png"})", R"({"uri": ""})", "images[0].uri"},
    };
    for (const auto& [intact, odd, field] : cases) {
        const LogCapture log;
        EXPECT_TRUE(OpenArm(ReplaceAll(painted, intact, odd))->Load<Template>("arm")) << odd;
        EXPECT_EQ(log.Count("arm.gltf"), 1) << odd;
        EXPECT_EQ(log.Count(field), 1) << odd;
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
    }
    // The counterpart: both intact files load without any message that names them. The picture is
    // not in this bundle, so its absence must not be reported as a fault of the model's fields.
    for (const std::string& intact : {std::string(kArm), painted}) {
        const LogCapture log;
        EXPECT_TRUE(OpenArm(intact)->Load<Template>("arm"));
        EXPECT_EQ(log.Count("arm.gltf"), 0);
    }
}

TEST(Gltf, AModelThatShowsNothingOrAPictureThatIsNotReadGivesOneWarning) {
    const std::string painted =
        ReplaceAll(ReplaceAll(kArm, R"("baseColorFactor": [1, 0, 0, 1])", R"("baseColorTexture": {"index": 0})"),
                   R"("scene": 0,)", R"("scene": 0, "textures": [{"source": 0}], "images": [{"uri": "paint.png"}],)");
    // The first two have no node to show, one through an empty scene and one through a file
    // without any content. The others embed a picture of a type that is not read. The bundle still
    // gives assets in all four cases.
    const std::array<std::string, 2> cases[] = {
        {ReplaceAll(kArm, R"("scenes": [{"nodes": [0, 1]}])", R"("scenes": [{"nodes": []}])"), "shows nothing"},
        {R"({"asset": {"version": "2.0"}})", "shows nothing"},
        {ReplaceAll(painted, "paint.png", "data:image/webp;base64,UklGRg=="), "image/webp"},
        {ReplaceAll(painted, "paint.png", "data:image/x-foo;base64,AAAA"), "image/x-foo"},
    };
    for (const auto& [json, named] : cases) {
        const LogCapture log;
        const Ref<Bundle> bundle = OpenBundle({{"parts/arm.gltf", json}, {"parts/arm.bin", ArmBuffer()}});
        EXPECT_FALSE(bundle->LoadAll().empty()) << json.substr(0, 60);
        // The warning gives the path inside the bundle and the bundle's name, and it must come
        // once even though LoadAll goes through everything.
        EXPECT_EQ(log.Count("'parts/arm.gltf' of the bundle 'test.ferro3d'"), 1) << named;
        EXPECT_EQ(log.Count(named), 1) << named;
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
    }
}

TEST(Gltf, DamagedFilesGiveNothingAndOneError) {
    // Each pair damages one place. Children [1] makes node 1 its own child, a loop that would
    // never end. Index 4 is a matrix where indices are expected. A count of 9 fits into the view
    // and makes whole triangles, but its ninth byte is the weight 255, far beyond four vertices.
    // Joints [2, 1] ask for two inverse matrices where there is one. The absolute path leads out
    // of the bundle, and the 100000 nested brackets would exhaust the stack of a parser that
    // recurses without a limit.
    const std::pair<std::string, std::string> damages[] = {
        {R"("children": [2])", R"("children": [1])"},
        {R"("children": [2])", R"("children": [9])"},
        {R"("POSITION": 0)", R"("POSITION": 99)"},
        {R"("indices": 3)", R"("indices": 4)"},
        {R"("indices": 3)", R"("indices": 2000000000)"},
        {R"("material": 0)", R"("material": 5)"},
        {R"("count": 6)", R"("count": 600)"},
        {R"("count": 6)", R"("count": 9)"},
        {R"({"bufferView": 0, "comp)", R"({"bufferView": 70000000, "comp)"},
        {R"("byteLength": 24)", R"("byteLength": 2400)"},
        {R"({"componentType": 5121, "count": 4)", R"({"componentType": 5121, "count": 4000000000)"},
        {R"("sparse": {"count": 1)", R"("sparse": {"count": -1)"},
        {R"("joints": [2])", R"("joints": [2, 1])"},
        {R"("output": 6)", R"("output": 0)"},
        {R"("sampler": 0)", R"("sampler": 3)"},
        {"arm.bin", "/etc/passwd"},
        {R"("scene": 0)", R"("extensionsRequired": ["x"])"},
        {R"("scene": 0)", R"("extras": )" + std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& [intact, damaged] : damages) {
        LogCapture log;
        EXPECT_FALSE(OpenArm(ReplaceAll(kArm, intact, damaged))->Load("arm")) << damaged.substr(0, 60);
        // One error per file: a failed load must not set off further messages.
        EXPECT_EQ(log.Errors().size(), 1u) << damaged.substr(0, 60);
    }
    const std::string whole = ToBinaryForm(std::string(kArm));
    // The cuts fall in the file header, in the JSON and in the binary chunk. That chunk takes 8 +
    // 176 = 184 bytes at the end, so cutting 180 leaves half of its header, and cutting 4 leaves a
    // buffer shorter than its stated length.
    for (const size_t size : {size_t{6}, size_t{40}, whole.size() - 180, whole.size() - 4}) {
        EXPECT_FALSE(OpenBundle({{"arm.glb", whole.substr(0, size)}})->Load("arm")) << size;
    }
}

}  // namespace
}  // namespace ferro

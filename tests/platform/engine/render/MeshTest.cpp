/*
 * Checks how meshes are skinned, combined, validated and batched, judged by where a small square
 * turns up on the screen. Helpers build a skinned square of side 4 with the same weights on each
 * vertex, so it moves as a whole to the weighted mean of its bones and its position can be
 * computed. Looking at a colour through the helper runs a frame first, so changes to bones or mesh
 * data take effect before the pixel is read.
 */
#include "platform/engine/base/Json.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

/// A square of side 4 whose vertices all have these weights; every bind pose is the identity.
Ref<Mesh> SkinnedSquare(size_t boneCount, BoneWeights weights) {
    const Ref<Mesh> mesh = Mesh::CreateQuad();
    // Edit gives access to the mesh's own data, so changes made through this reference need no
    // call to store them.
    MeshData& data = mesh->Edit();
    for (Vector3& position : data.positions) position *= 4;
    data.boneWeights.assign(4, weights);
    data.bindPoses.resize(boneCount);
    return mesh;
}

Handle<Transform> AddBone(Vector3 position) {
    Transform& bone = GameObject::Create("Bone")->GetTransform();
    bone.SetPosition(position);
    return bone;
}

Handle<SkinnedMeshRenderer> AddSkinned(Ref<Mesh> mesh, std::vector<Handle<Transform>> bones) {
    const auto renderer = GameObject::Create()->AddComponent<SkinnedMeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetBones(std::move(bones));
    renderer->SetSharedMaterial(MakeMaterial(kRed));
    return renderer;
}

// World coordinates are counted from the screen's centre at pixel (32, 32). Each call draws a new
// frame, which matters where frames or log entries are counted.
Color ColorAt(int worldX, int worldY) {
    RunFrames(1);
    return ScreenPixel(32 + worldX, 32 + worldY);
}

TEST(Meshes, SkinningFollowsTheHeaviestBones) {
    AddTestCamera();
    const auto heaviest = AddBone({20, 0, 0});
    const auto renderer =
        AddSkinned(SkinnedSquare(3, {{0, 1, 2}, {1, 3, 6}}), {AddBone({}), AddBone({-20, 0, 0}), heaviest});
    // With weights 1, 3 and 6 on bones at 0, -20 and 20, one bone gives 20, two give (-60 + 120) /
    // 9, about 6.7, and four settings use all three for 60 / 10 = 6. The weights kept are rescaled
    // to sum to one.
    for (const auto& [bones, x] : {std::pair(1, 20), std::pair(2, 7), std::pair(4, 6)}) {
        renderer->SetBonesPerVertex(bones);
        // The square reaches 2 units from its centre, so the pixel at x + 1 is its last red one
        // and the next is background.
        EXPECT_THAT(ColorAt(x + 1, 0), IsColor(kRed)) << bones;
        EXPECT_THAT(ColorAt(x + 2, 0), IsColor(Color::Black())) << bones;
    }
    // The mean is now x = -6 + 6 = 0 and y = 0.6 * 30 = 18.
    heaviest->SetPosition({10, 30, 0});
    EXPECT_THAT(ColorAt(0, 18), IsColor(kRed));
    // A destroyed bone keeps its weight and acts as if at the origin: 0.3 * -20 gives -6. Sharing
    // its weight among the others would give -15.
    DestroyImmediate(heaviest->GetGameObject());
    EXPECT_THAT(ColorAt(-6, 0), IsColor(kRed));
}

TEST(Meshes, CombinedPartsKeepTheirOwnBonesAndMaterials) {
    AddTestCamera();
    // More bones than an 8-bit index can tell apart, so the hat's bone, at index 300, would be
    // lost in a byte.
    constexpr size_t kBodyBones = 300;
    const auto body = SkinnedSquare(kBodyBones, {{0}, {1}}), hat = SkinnedSquare(1, {{0}, {1}});
    body->Edit().subMeshes = {{0, 1, 2}, {2, 3, 0}};
    hat->Edit().colors.assign(4, kGreen);
    const auto wholeBody = MakeAsset<Mesh>(), combined = MakeAsset<Mesh>();
    // Both pieces come from one mesh, so its 300 bones must be counted once. Counting them twice
    // would push the hat's bone past the end of the list below.
    wholeBody->Combine(std::vector<Mesh::Piece>{{body, 0}, {body, 1}}, Mesh::SubMeshes::Merge);
    combined->Combine(std::vector<Mesh::Piece>{{wholeBody}, {hat}}, Mesh::SubMeshes::KeepApart);
    // An unreadable mesh still draws, but it can no longer be a source for Combine, as the last
    // check shows.
    combined->MakeUnreadable();

    std::vector<Handle<Transform>> bones(kBodyBones, AddBone({}));
    bones.push_back(AddBone({0, 10, 0}));
    AddSkinned(combined, bones)->SetSharedMaterials({MakeMaterial(kRed), MakeMaterial(Color::White())});
    RunFrames(1);
    EXPECT_THAT(ColorAt(0, 10), IsColor(kGreen));
    EXPECT_EQ(CountPixels(Screen::Capture(), kRed), 16);
    EXPECT_THROW(body->Combine(std::vector<Mesh::Piece>{{combined}}, Mesh::SubMeshes::Merge), DataError);
}

TEST(Meshes, AMalformedMeshIsLoggedOnceAndDrawsAgainWhenMended) {
    AddTestCamera();
    const auto mesh = AddQuad(MakeMaterial(kRed))->GetComponent<MeshFilter>()->GetMesh();
    const MeshData sound = mesh->GetData();
    // In turn: an index past the four vertices, an index count that is not a multiple of three,
    // and fewer texture coordinates than positions.
    const std::function<void(MeshData&)> faults[] = {
        [](MeshData& data) { data.subMeshes[0][1] = 4; },
        [](MeshData& data) { data.subMeshes[0].pop_back(); },
        [](MeshData& data) { data.uv.pop_back(); },
    };
    for (const auto& fault : faults) {
        LogCapture log;
        fault(mesh->Edit());
        // With the frame run by ColorAt this makes two frames of a broken mesh, yet one message is
        // expected.
        RunFrames(1);
        EXPECT_THAT(ColorAt(0, 0), IsColor(Color::Black()));
        EXPECT_EQ(log.Count("cannot be drawn"), 1);
        mesh->Edit() = sound;
        EXPECT_THAT(ColorAt(0, 0), IsColor(kRed));
    }
}

TEST(Meshes, StaticBatchingChangesNothingInThePicture) {
    AddTestCamera();
    const auto root = GameObject::Create();
    const auto left = AddQuad(MakeMaterial(kRed), {-20, 0, 0}), right = AddQuad(MakeMaterial(kGreen), {20, 0, 0});
    // The mirrored quad has reversed winding, which has to survive when its vertices are baked
    // into the shared mesh.
    right->GetTransform().SetLocalScale({-16, 16, 1});
    for (const auto& quad : {left, right}) quad->GetTransform().SetParent(root->GetTransform());
    RunFrames(1);
    const Image before = Screen::Capture();
    MeshRenderer::CombineStatic(*root);
    RunFrames(1);
    EXPECT_TRUE(Screen::Capture().pixels == before.pixels);
    EXPECT_EQ(left->GetGeometry(*Camera::GetAll()[0]).mesh, right->GetGeometry(*Camera::GetAll()[0]).mesh);

    // Moving an object after batching must still move its picture, although its vertices were
    // baked at the old place.
    left->GetTransform().SetPosition({});
    EXPECT_THAT(ColorAt(0, 0), IsColor(kRed));
}

}  // namespace
}  // namespace ferro

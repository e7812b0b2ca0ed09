/*
 * Builds small scenes, reads pixels back from the screen or a texture, and compares colours within
 * a tolerance. A test can call AddTestCamera, which also sets the screen's size, add quads with
 * materials from MakeMaterial, and then match ScreenPixel or ScreenCentre against IsColor. The PNG
 * helpers make one-pixel files; PngClaiming patches the header of such a file and leaves its image
 * data alone.
 */
#include "support/Pixels.h"

#include <cstdlib>

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

bool IsNear(Color a, Color b, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs((a - b).ToVector()), Vector4(tolerance)));
}

MATCHER_P2(IsNearColor, expected, tolerance, "is near " + testing::PrintToString(expected)) {
    return IsNear(arg, expected, tolerance);
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = ~0u;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

std::string PngOf(Color color) {
    return std::string(AsText(Image{1, 1, {Color32::From(color)}}.EncodePng()));
}

std::string PngClaiming(uint32_t width, uint32_t height) {
    // In a PNG, 8 signature bytes and a 4-byte length precede the header's type at 12; the
    // checksum covers the 17 bytes from there to 29.
    constexpr size_t kHeaderStart = 12, kWidthAt = 16, kHeightAt = 20, kChecksumAt = 29;
    std::string png = PngOf(kBlue);
    const auto put = [&](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put(kWidthAt, width);
    put(kHeightAt, height);
    // Must follow both writes, since with a stale checksum a decoder could reject the file before
    // it looks at the size.
    put(kChecksumAt, Crc32(std::string_view(png).substr(kHeaderStart, kChecksumAt - kHeaderStart)));
    return png;
}

Handle<Camera> AddTestCamera(int width, int height) {
    Screen::SetResolution(width, height);
    const Handle<Camera> camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->orthographic = true;
    // This is half the visible height: 64 gives 32, so 64 units span 64 pixels.
    camera->orthographicSize = static_cast<float>(height) / 2;
    return camera;
}

void SaveShot(std::string_view name) {
    if (const char* folder = std::getenv("FERRO_TEST_SHOTS"))
        Screen::SaveScreenshot(fmt::format("{}/{}.png", folder, name));
}

Ref<Material> MakeMaterial(Color color, std::string_view shader) {
    const Ref<Material> material = MakeAsset<Material>(Shader::Find(shader));
    material->SetMainColor(color);
    return material;
}

Handle<MeshRenderer> AddQuad(Ref<Material> material, Vector3 centre, float side) {
    const Handle<GameObject> object = GameObject::Create("Quad");
    object->GetTransform().SetLocalPose(centre, {}, Vector3(side));
    return MeshRenderer::AddTo(*object, Mesh::CreateQuad(), std::move(material));
}

Color ScreenPixel(int x, int y) {
    return Screen::GetTarget().ReadColors({x, y, 1, 1}).at(0).WithAlpha(1);
}

Color ScreenCentre() {
    return ScreenPixel(Screen::GetWidth() / 2, Screen::GetHeight() / 2);
}

Color TexturePixel(const Ref<Texture>& texture, int x, int y) {
    // Half floats keep values above 1, which an 8-bit copy would cut off.
    const Ref<Texture2D> pixel = MakeAsset<Texture2D>(1, 1, TextureFormat::RgbaHalf);
    EXPECT_TRUE(pixel->CopyFrom(*texture, {x, y, 1, 1}));
    return pixel->GetPixel(0, 0);
}

int CountPixels(const Image& image, Color color, float tolerance) {
    const Color32 low = Color32::From(color - Color::White() * tolerance);
    const Color32 high = Color32::From(color + Color::White() * tolerance);
    return static_cast<int>(std::ranges::count_if(image.pixels, [&](Color32 p) {
        return p.r >= low.r && p.r <= high.r && p.g >= low.g && p.g <= high.g && p.b >= low.b && p.b <= high.b &&
               p.a >= low.a && p.a <= high.a;
    }));
}

testing::Matcher<Color> IsColor(Color expected, float tolerance) {
    return IsNearColor(expected, tolerance);
}

// GoogleTest finds this through the argument's namespace and prints colours with it in failures.
void PrintTo(const Color& color, std::ostream* stream) {
    *stream << fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", color.r, color.g, color.b, color.a);
}

}  // namespace ferro

#pragma once

#include <gmock/gmock.h>

#include <iosfwd>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"

// For tests that look at what was drawn. Pixels are counted from the bottom left.
namespace ferro {

inline constexpr Color kRed{1, 0, 0};
inline constexpr Color kGreen{0, 1, 0};
inline constexpr Color kBlue{0, 0, 1};

/// Makes the screen small, and an orthographic camera at z = -10 that shows it with one unit a pixel and the origin in
/// the middle.
Handle<Camera> AddTestCamera(int width = 64, int height = 64);

/// Of one of the built-in shaders, such as "Engine/Opaque" or "Engine/Transparent".
Ref<Material> MakeMaterial(Color color, std::string_view shader = "Engine/Opaque");
/// A square that faces -z.
Handle<MeshRenderer> AddQuad(Ref<Material> material, Vector3 centre = {}, float side = 16);

/// Opaque, as the window shows it.
Color ScreenPixel(int x, int y);
Color ScreenCentre();
/// Of any texture, as a shader would read it.
Color TexturePixel(const Ref<Texture>& texture, int x, int y);
/// A PNG file of one pixel of that colour.
std::string PngOf(Color color);
/// A PNG file of one pixel whose header claims another size.
std::string PngClaiming(uint32_t width, uint32_t height);

/// How many pixels are that colour, alpha included.
int CountPixels(const Image& image, Color color, float tolerance = 0.02f);

/// Saves what the screen shows as "NAME.png" in the folder that FERRO_TEST_SHOTS names, when it names one, so that a
/// person can look at it.
void SaveShot(std::string_view name);

/// Every channel within the tolerance.
testing::Matcher<Color> IsColor(Color expected, float tolerance = 0.02f);
void PrintTo(const Color& color, std::ostream* stream);

}  // namespace ferro

#pragma once

#include <filesystem>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Math.h"

// What all kinds of art share. sample/art/README.md describes the recipes; a wrong one throws DataError.
namespace ferro {

struct Image;

/// `absent` for null.
Vector2 AsVector2(const Json& data, Vector2 absent = {});
Vector3 AsVector3(const Json& data, Vector3 absent = {});
Color AsColor(const Json& data);
/// At least `least` numbers.
std::vector<float> AsNumbers(const Json& data, size_t least);

/// From 0 up to 1: always the same for the same three numbers, and unrelated to its neighbours.
inline float Chance(int x, int y, int seed) {
    uint32_t bits = static_cast<uint32_t>(x) * 0x9E3779B1U ^ static_cast<uint32_t>(y) * 0x85EBCA77U ^
                    static_cast<uint32_t>(seed) * 0xC2B2AE3DU;
    for (int round = 0; round < 2; ++round) bits = (bits ^ bits >> 15) * 0x2C1B3C6DU;
    return static_cast<float>(bits >> 8) / (1 << 24);
}

/// A folder of the content source that is being written.
class Folder {
public:
    explicit Folder(std::filesystem::path path) : mPath(std::move(path)) {}

    /// From the package's root: the folder of the bundle with that path, such as "sound/bell".
    Folder Bundle(std::string_view path) const;

    void Write(std::string_view file, std::string_view content) const;
    void WriteJson(std::string_view file, const Json& content) const { Write(file, content.ToText(1)); }
    void WritePng(std::string_view name, const Image& image) const;
    /// For a bundle whose only picture must not repeat at its edges.
    void WriteClampedPng(std::string_view name, const Image& image) const;

private:
    std::filesystem::path mPath;
};

// Each makes what the recipe `name` of its kind describes, below the package's root.
void MakeAtlas(const std::string& name, const Json& recipe, const Folder& package);
void MakeGrade(const std::string& name, const Json& recipe, const Folder& package);
void MakeMap(const std::string& name, const Json& recipe, const Folder& package);
void MakeModels(const std::string& name, const Json& recipe, const Folder& package);
void MakePictures(const std::string& name, const Json& recipe, const Folder& package);
void MakeSounds(const std::string& name, const Json& recipe, const Folder& package);

}  // namespace ferro

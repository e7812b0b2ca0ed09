#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// The name of a shader value, as a number that stays the same for the life of the process. A name converts by itself;
/// what is set every frame keeps its id in a constant, which spares the look-up. Usable from any thread.
class PropertyId {
public:
    /// Stands for no name.
    constexpr PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    /// For scripts, which hold ids as numbers.
    static constexpr PropertyId FromNumber(int number) {
        PropertyId id;
        id.mNumber = number;
        return id;
    }
    constexpr int ToNumber() const { return mNumber; }

    /// Empty for a number that no name has.
    std::string GetName() const;
    /// For the id of a texture: that of the vector (scale x, scale y, offset x, offset y), "<name>_Tiling".
    PropertyId GetTilingId() const;

    constexpr explicit operator bool() const { return mNumber != 0; }
    bool operator==(const PropertyId&) const = default;

private:
    int mNumber = 0;
};

/// What a material's main texture and its colour are called.
inline const PropertyId kMainTextureId = "_MainTex";
inline const PropertyId kColorId = "_Color";

}  // namespace ferro

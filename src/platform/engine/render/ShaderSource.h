#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/PropertyId.h"

namespace ferro {

/// The numbers that a material's property holds when a pass takes its state from it.
enum class BlendFactor {
    Zero,
    One,
    DstColor,
    SrcColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    SrcAlphaSaturate,
    OneMinusSrcAlpha,
};
enum class Comparison { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class CullMode { Off, Front, Back };
enum class StencilOperation { Keep, Zero, Replace, Increment, Decrement, Invert };

/// The settings of a pass that are not code.
enum class PassSetting {
    SourceColor,
    DestinationColor,
    SourceAlpha,
    DestinationAlpha,
    Cull,
    DepthTest,
    DepthWrite,
    DepthSlope,
    DepthBias,
    ColorMask,  ///< Red is 1, green 2, blue 4, alpha 8.
    StencilReference,
    StencilTest,
    StencilPass,
    StencilFail,
    StencilDepthFail,
    Count,
};

/// One value for each PassSetting.
template <class T>
struct PassSettings {
    std::array<T, static_cast<size_t>(PassSetting::Count)> values{};

    T& operator[](PassSetting setting) { return values[static_cast<size_t>(setting)]; }
    const T& operator[](PassSetting setting) const { return values[static_cast<size_t>(setting)]; }
    bool operator==(const PassSettings&) const = default;
};

/// A shader file, taken apart. docs/content.md describes the format.
struct ShaderSource {
    static constexpr size_t kMaxKeywords = 32;
    static constexpr int kDefaultQueue = 2000;

    enum class PropertyType { Float, Vector, Color, Texture };
    /// What is sampled where no texture is set.
    enum class StandIn { White, Black, Gray, Clear, FlatNormal, Count };

    struct Property {
        PropertyId id;
        PropertyType type = PropertyType::Float;
        Vector4 value;
        StandIn standIn = StandIn::White;
    };

    /// A constant, or with `property` the value of that property.
    struct Setting {
        int constant = 0;
        PropertyId property;
    };

    struct Pass {
        std::string name;
        PropertyId lightMode;
        PassSettings<Setting> settings;
        std::string commonCode, vertexCode, fragmentCode;
    };

    /// The passes for one level of detail.
    struct Level {
        int detail = 0;
        int queue = kDefaultQueue;
        std::vector<std::pair<std::string, std::string>> tags;
        std::vector<Pass> passes;

        /// Null without that tag.
        const std::string* FindTag(std::string_view tag) const;
    };

    /// Answers the text of an included file, or none.
    using IncludeReader = std::function<std::optional<std::string>(std::string_view name)>;

    std::string name;
    std::vector<Property> properties;
    std::vector<PropertyId> keywords;
    std::string commonCode;
    std::vector<Level> levels;  ///< At least one, each with at least one pass.

    /// Throws DataError, naming the line. The code itself is only checked when it is compiled.
    static ShaderSource Parse(std::string_view text, const IncludeReader& readInclude);

    const Property* FindProperty(PropertyId id) const;
};

}  // namespace ferro

#pragma once

#include <map>

#include "art/Recipe.h"

namespace ferro {

/// A shape, as the distance to its edge at the points of a grid: negative inside. All lengths are in the picture's
/// units, and y runs downwards.
struct Field {
    int columns = 0;
    int rows = 0;
    float step = 1;  ///< Between two points. The first lies at the origin.
    std::vector<float> distances;

    float AtPoint(int column, int row) const { return distances[static_cast<size_t>(row) * columns + column]; }
    /// Blends the points around the place. Beyond the grid its edge goes on.
    float At(float x, float y) const;
    bool Contains(Vector2 place) const { return At(place.x, place.y) < 0; }
    /// The highest and the lowest y inside.
    std::pair<float, float> GetVerticalExtent() const;
};

/// Turns the shapes of one picture into fields.
class ShapeReader {
public:
    /// `names` holds the shapes that others may use by name.
    ShapeReader(Vector2 size, float step, Json names);

    Field Read(const Json& shape);

private:
    Field ReadNamed(const std::string& name);
    Field ReadOutline(const Json& shape);
    void Modify(Field& field, std::string_view modifier, const Json& value);

    Field mEmpty;
    Json mNames;
    std::map<std::string, Field> mNamed;
};

}  // namespace ferro

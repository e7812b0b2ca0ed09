/*
 * Builds shapes as grids of distances, negative inside, and combines them by plain arithmetic on
 * those numbers. ShapeReader::Read turns a name, a list or an object into a field: a name is
 * looked up and remembered, a list is joined, and an object starts from an outline or another
 * shape and then goes through its modifiers. These may read further shapes, so the calls nest. All
 * fields of one reader start as copies of the same empty grid, so they can be combined point by
 * point.
 */
#include "art/Field.h"

#include <algorithm>
#include <numbers>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

// Stands for no shape nearby. It is finite, so that modifiers can go on calculating with it.
constexpr float kFar = 1e6f;
/// How much narrower a dropped shape gets for each unit that it hangs down.
constexpr float kTaper = 0.35f;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Blend(float from, float to, float share) {
    return from + (to - from) * share;
}

/// Sets each point to `change(x, y, distance)`.
void Update(Field& field, auto change) {
    // Points are changed in place, so a `change` that looks at other points needs a copy of the
    // field, as shift does.
    float* distance = field.distances.data();
    for (int row = 0; row < field.rows; ++row) {
        for (int column = 0; column < field.columns; ++column, ++distance) {
            *distance =
                change(static_cast<float>(column) * field.step, static_cast<float>(row) * field.step, *distance);
        }
    }
}

/// Smooth hills from -1 to 1, about a unit wide.
float Hills(float x, float y, int seed) {
    // Rounds down also below zero, where a cast alone would round towards it and make the cell
    // around 0 twice as wide.
    const float left = std::floor(x), top = std::floor(y);
    // The curve is level at both ends, so neighbouring hills join without a crease.
    const auto ease = [](float t) { return t * t * (3 - 2 * t); };
    const auto along = [&](int row) {
        const auto column = static_cast<int>(left);
        return Blend(Chance(column, row, seed), Chance(column + 1, row, seed), ease(x - left));
    };
    return Blend(along(static_cast<int>(top)), along(static_cast<int>(top) + 1), ease(y - top)) * 2 - 1;
}

/// Hills of `width` by `height`, with smaller ones on them. Other sizes give other hills.
float Noise(float x, float y, float width, float height) {
    // The seed comes from the width alone: 2.5 gives 250, and 251 for the smaller hills. The two
    // weights add up to 1, which keeps the sum between -1 and 1.
    const auto seed = static_cast<int>(width * 100);
    return 0.72f * Hills(x / width, y / height, seed) + 0.28f * Hills(x / width * 2.7f, y / height * 2.7f, seed + 1);
}

float ToSegment(float x, float y, const float* from, const float* to) {
    const float alongX = to[0] - from[0], alongY = to[1] - from[1];
    x -= from[0];
    y -= from[1];
    // The share is where the nearest point lies along the segment. Clamping it measures to an end
    // for places beyond that end, so a widened line has round ends.
    const float share = Clamp01((x * alongX + y * alongY) / (alongX * alongX + alongY * alongY));
    return Length(x - alongX * share, y - alongY * share);
}

using Numbers = std::vector<float>;

void DrawEllipse(Field& field, const Numbers& numbers) {
    // With three numbers the last is also the width, which makes a circle.
    const float centreX = numbers[0], centreY = numbers[1], wide = numbers[2], high = numbers.back();
    Update(field, [=](float x, float y, float) {
        const float u = (x - centreX) / wide, v = (y - centreY) / high;
        const float reach = Length(u, v), slope = Length(u / wide, v / high);
        // Divides by the slope to turn the scaled distance into units. For a circle of radius 10,
        // a point 15 from the centre has reach 1.5 and slope 0.15, so 1.5 * 0.5 / 0.15 = 5, which
        // is exact; for other ellipses it is close near the edge. The slope is 0 only at the
        // centre.
        return slope > 0 ? reach * (reach - 1) / slope : -std::min(wide, high);
    });
}

void DrawBox(Field& field, const Numbers& numbers) {
    const float wide = numbers[2] / 2, high = numbers[3] / 2, corner = numbers.size() > 4 ? numbers[4] : 0;
    const float centreX = numbers[0] + wide, centreY = numbers[1] + high;
    Update(field, [=](float x, float y, float) {
        // The box is first made smaller by the corner radius, and taking the radius off the
        // distance below grows it back with round corners. At the middle of a 10 by 6 box with
        // corner 1, u is -4 and v is -2, which gives -2 - 1 = -3.
        const float u = std::abs(x - centreX) - wide + corner, v = std::abs(y - centreY) - high + corner;
        return Length(std::max(u, 0.f), std::max(v, 0.f)) + std::min(std::max(u, v), 0.f) - corner;
    });
}

void DrawLine(Field& field, const Numbers& points) {
    // The distance to a line is never negative, so a line has no inside until a stroke or grow
    // widens it.
    Update(field, [&](float x, float y, float distance) {
        for (size_t i = 0; i + 3 < points.size(); i += 2)
            distance = std::min(distance, ToSegment(x, y, &points[i], &points[i + 2]));
        return distance;
    });
}

/// A line whose corners have been cut a few times.
void DrawCurve(Field& field, const Numbers& corners) {
    Numbers points = corners;
    for (int round = 0; round < 2; ++round) {
        // The two ends are kept, so the curve still starts and stops where the recipe says.
        Numbers cut = {points[0], points[1]};
        // Each segment gives way to points at a quarter and three quarters of it. Three corners
        // become 6 points in the first round and 12 in the second.
        for (size_t i = 0; i + 3 < points.size(); i += 2) {
            for (const float share : {0.25f, 0.75f}) {
                cut.insert(cut.end(),
                           {Blend(points[i], points[i + 2], share), Blend(points[i + 1], points[i + 3], share)});
            }
        }
        cut.insert(cut.end(), points.end() - 2, points.end());
        points = cut;
    }
    DrawLine(field, points);
}

void DrawPolygon(Field& field, const Numbers& corners) {
    Numbers points = corners;
    // Repeats the first corner, so that the last side is drawn and counted like the others.
    points.insert(points.end(), {corners[0], corners[1]});
    DrawLine(field, points);
    Update(field, [&](float x, float y, float distance) {
        for (size_t i = 0; i + 3 < points.size(); i += 2) {
            const float *from = &points[i], *to = from + 2;
            // Passes over sides that do not cross the height of this point. That includes level
            // ones, for which the division below would be by 0.
            if ((from[1] > y) == (to[1] > y)) continue;
            // Each side crossed to the right flips the sign, so an odd number means inside. In a
            // square from 0 to 4, the point (1, 2) has only the side at x = 4 to its right, and
            // its distance 1 becomes -1.
            if (x < Blend(from[0], to[0], (y - from[1]) / (to[1] - from[1]))) distance = -distance;
        }
        return distance;
    });
}

void DrawStar(Field& field, const Numbers& numbers) {
    Numbers corners;
    for (int i = 0; i < 2 * ToInteger(numbers[4]); ++i) {
        // Tips and notches take turns, beginning with the third number's radius straight up. Five
        // tips give ten corners, 36 degrees apart.
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / numbers[4], radius = numbers[2 + i % 2];
        corners.insert(corners.end(), {numbers[0] + radius * std::sin(angle), numbers[1] - radius * std::cos(angle)});
    }
    if (!corners.empty()) DrawPolygon(field, corners);
}

// Ties a key of the recipe to its drawing function. The function indexes its numbers unchecked, so
// leastNumbers has to cover each one that it always reads.
struct Outline {
    const char* name;
    size_t leastNumbers;
    void (*draw)(Field&, const Numbers&);
};

constexpr Outline kOutlines[] = {{"ellipse", 3, DrawEllipse}, {"box", 4, DrawBox},         {"line", 4, DrawLine},
                                 {"curve", 4, DrawCurve},     {"polygon", 6, DrawPolygon}, {"star", 5, DrawStar}};

void Drop(Field& field, float depth) {
    // The copy matters: reading from the field being changed would drop what has already been
    // dropped.
    const Field above = field;
    const int steps = CeilToInt(depth / field.step);
    for (int down = 1; down <= steps; ++down) {
        const size_t offset = static_cast<size_t>(down) * field.columns;
        const float share = static_cast<float>(down) / static_cast<float>(steps);
        for (size_t i = offset; i < field.distances.size(); ++i) {
            // Each step lays a lowered copy under the shape, narrower towards the end. With depth
            // 4, the copy halfway down loses 0.35 * 4 * 0.25 = 0.35 on each side and the last one
            // 1.4.
            field.distances[i] =
                std::min(field.distances[i], above.distances[i - offset] + kTaper * depth * share * share);
        }
    }
}

void Combine(Field& field, const Field& other, auto choose) {
    std::ranges::transform(field.distances, other.distances, field.distances.begin(), choose);
}

}  // namespace

float Field::At(float x, float y) const {
    x = std::clamp(x / step, 0.f, static_cast<float>(columns - 1));
    y = std::clamp(y / step, 0.f, static_cast<float>(rows - 1));
    // Stops one short of the last point, so that there is a next one to blend with. Among 5
    // columns, x = 4 uses columns 3 and 4 with share 1.
    const int column = std::min(static_cast<int>(x), columns - 2), row = std::min(static_cast<int>(y), rows - 2);
    const auto along = [&](int line) {
        return Blend(AtPoint(column, line), AtPoint(column + 1, line), x - static_cast<float>(column));
    };
    return Blend(along(row), along(row + 1), y - static_cast<float>(row));
}

std::pair<float, float> Field::GetVerticalExtent() const {
    const auto isInside = [](float distance) { return distance < 0; };
    // Points are stored row by row, so the first and the last one inside lie in the highest and
    // the lowest row. With none inside, the top is rows * step and the bottom 0.
    const auto first = std::ranges::find_if(distances, isInside) - distances.begin();
    const auto last = distances.rend() - std::find_if(distances.rbegin(), distances.rend(), isInside) - 1;
    return {static_cast<float>(first / columns) * step, static_cast<float>(last / columns) * step};
}

ShapeReader::ShapeReader(Vector2 size, float step, Json names)
    : mEmpty{CeilToInt(size.x / step) + 1, CeilToInt(size.y / step) + 1, step}, mNames(std::move(names)) {
    // The grid has one point more than cells, as cells have a point on both sides: 10 units at
    // step 4 take 4 points, the last at 12.
    mEmpty.distances.assign(static_cast<size_t>(mEmpty.columns) * mEmpty.rows, kFar);
}

Field ShapeReader::Read(const Json& shape) {
    if (shape.IsString()) return ReadNamed(shape.AsString());
    if (shape.IsArray()) {
        // Joining starts from nothing, so an empty list is an empty shape.
        Field all = mEmpty;
        for (const Json& member : shape.AsArray())
            Combine(all, Read(member), [](float a, float b) { return std::min(a, b); });
        return all;
    }
    Field field = ReadOutline(shape);
    // Modifiers work on the result of those before them, so their order counts: growing before a
    // stroke is not the same as after it.
    for (const auto& [modifier, value] : shape.AsObject()) Modify(field, modifier, value);
    return field;
}

Field ShapeReader::ReadNamed(const std::string& name) {
    if (const auto known = mNamed.find(name); known != mNamed.end()) return known->second;
    // Has to be a copy, because the entry is cleared before the shape is read.
    const Json shape = mNames[name];
    if (shape.IsNull()) throw DataError("the shape " + name + " is unknown, or made of itself");
    // While the shape is being read its name counts as unknown, so one that leads back to itself
    // ends in the error above instead of endless calls.
    mNames.Set(name, {});
    // The result is stored only after Read has returned, so a shape that fails leaves no half-made
    // field behind.
    return mNamed[name] = Read(shape);
}

Field ShapeReader::ReadOutline(const Json& shape) {
    if (!shape["of"].IsNull()) return Read(shape["of"]);
    Field field = mEmpty;
    for (const auto& [name, leastNumbers, draw] : kOutlines) {
        // The first outline in the table's order wins if a shape has several.
        if (shape[name].IsNull()) continue;
        draw(field, AsNumbers(shape[name], leastNumbers));
        return field;
    }
    // Without an outline everything is inside, so a layer with just a fill covers the whole
    // picture.
    std::ranges::fill(field.distances, -kFar);
    return field;
}

// Keys that match nothing leave the field as it is. Layers rely on this, since their fill, soft
// and similar keys come through here too.
void ShapeReader::Modify(Field& field, std::string_view modifier, const Json& value) {
    if (modifier == "grow") {
        Update(field, [by = value.AsFloat()](float, float, float distance) { return distance - by; });
    } else if (modifier == "stroke") {
        // Keeps a band around the edge and hollows out the rest: with a stroke of 2, a point 3
        // inside becomes 3 - 1 = 2, outside.
        Update(field, [half = value.AsFloat() / 2](float, float, float distance) { return std::abs(distance) - half; });
    } else if (modifier == "shift") {
        Update(field, [before = field, by = AsVector2(value)](float x, float y, float) {
            return before.At(x - by.x, y - by.y);
        });
    } else if (modifier == "drop") {
        Drop(field, value.AsFloat());
    } else if (modifier == "wobble") {
        Update(field, [by = AsVector3(value)](float x, float y, float distance) {
            // Moves the edge in or out by at most the third number.
            return distance + Noise(x, y, by.x, by.y) * by.z;
        });
    } else if (modifier == "patches") {
        Update(field, [by = AsVector3(value)](float x, float y, float distance) {
            // The third number is how much is kept: 0.5 keeps places where the noise is below 0,
            // and 1 those where it is below 1. Multiplying by the smaller size brings the noise to
            // roughly the scale of a distance.
            return std::max(distance, (Noise(x, y, by.x, by.y) + 1 - 2 * by.z) * std::min(by.x, by.y));
        });
    } else if (modifier == "within") {
        Combine(field, Read(value), [](float a, float b) { return std::max(a, b); });
    } else if (modifier == "outside") {
        // Negating the other shape swaps its inside and outside, so the larger distance cuts it
        // out.
        Combine(field, Read(value), [](float a, float b) { return std::max(a, -b); });
    }
}

}  // namespace ferro

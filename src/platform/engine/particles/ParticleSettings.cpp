/*
 * Reads an emitter's settings from JSON and evaluates its curves over a particle's life. The
 * loader visits just the members present in the data, passes each through a table of named fields,
 * and then checks the rules that the simulation's arithmetic relies on. Those checks run after the
 * values are stored, so settings that fail them have already been changed when DataError is
 * thrown.
 */
#include "platform/engine/particles/ParticleSettings.h"

#include <fmt/format.h>

#include "platform/engine/scene/Fields.h"

namespace ferro {
namespace {

constexpr float kShortestDuration = 0.01f;
constexpr int kMostParticles = 100'000;

/// The names are in the order of the enumeration.
template <class Enum>
Enum ReadChoice(const Json& data, std::initializer_list<std::string_view> names) {
    const auto found = std::ranges::find(names, data.AsString());
    if (found == names.end()) throw DataError(fmt::format("expected one of {}", fmt::join(names, ", ")));
    // The position in the list becomes the enumerator: "ring" is at 2, which is Kind::Ring. A new
    // enumerator needs its name at the same place.
    return static_cast<Enum>(found - names.begin());
}

float ReadFinite(const Json& data, float absent = 0) {
    const float value = data.AsFloat(absent);
    // Infinity would pass later checks such as the one for a lifetime above 0.
    if (!std::isfinite(value)) throw DataError("a number is too large");
    return value;
}

void Require(bool holds, std::string_view rule) {
    if (!holds) throw DataError(std::string(rule));
}

}  // namespace

static void ReadValue(FloatRange& range, const Json& data) {
    Vector2 ends;
    if (data.IsNumber()) {
        ends = Vector2(ReadFinite(data));
    } else {
        ReadValue(ends, data);
    }
    // A plain 3 gives 3 to 3, and the pair 5, 2 gives 2 to 5. With the ends in order, the lifetime
    // check need look at min alone, and the simulation can take max as the longest life.
    range = {std::min(ends.x, ends.y), std::max(ends.x, ends.y)};
}

static void ReadValue(ParticleBurst& burst, const Json& data) {
    burst = {ReadFinite(data["time"]), data["count"].AsInt()};
}

static void ReadValue(EmitterShape& shape, const Json& data) {
    shape.kind = ReadChoice<EmitterShape::Kind>(data["kind"], {"cone", "sphere", "ring", "box"});
    shape.radius = ReadFinite(data["radius"]);
    shape.angle = ReadFinite(data["angle"]);
    // A shape without a size keeps the one it has, 1 along each axis by default.
    if (!data["size"].IsNull()) ReadValue(shape.size, data["size"]);
}

static void ReadValue(ParticleScaling& scaling, const Json& data) {
    scaling = ReadChoice<ParticleScaling>(data, {"hierarchy", "local", "shape"});
}

static void ReadValue(KeyTrack& colors, const Json& data) {
    colors = KeyTrack::FromJson(data, Vector4::length());
}

void ReadValue(ParticleSettings& settings, const Json& data) {
    // The table is built on the first call and reused by later ones.
    static const auto fields = [] {
        std::vector<FieldInfo<ParticleSettings>> collected;
        FieldList<ParticleSettings>(collected)
            .Field<&ParticleSettings::delay>("delay")
            .Field<&ParticleSettings::duration>("duration")
            .Field<&ParticleSettings::loop>("loop")
            .Field<&ParticleSettings::rate>("rate")
            .Field<&ParticleSettings::bursts>("bursts")
            .Field<&ParticleSettings::maxParticles>("maxParticles")
            .Field<&ParticleSettings::shape>("shape")
            .Field<&ParticleSettings::lifetime>("lifetime")
            .Field<&ParticleSettings::speed>("speed")
            .Field<&ParticleSettings::size>("size")
            .Field<&ParticleSettings::rotation>("rotation")
            .Field<&ParticleSettings::spin>("spin")
            .Field<&ParticleSettings::color>("color")
            .Field<&ParticleSettings::secondColor>("secondColor")
            .Field<&ParticleSettings::gravity>("gravity")
            .Field<&ParticleSettings::speedOverLife>("speedOverLife")
            .Field<&ParticleSettings::sizeOverLife>("sizeOverLife")
            .Field<&ParticleSettings::colorOverLife>("colorOverLife")
            .Field<&ParticleSettings::worldSpace>("worldSpace")
            .Field<&ParticleSettings::scaling>("scaling");
        return collected;
    }();
    LoadContext context;
    for (const auto& [name, member] : data.AsObject()) LoadNamedField(fields, settings, name, member, context);

    // One infinite or NaN term spoils the sum, so a single test covers all three. Finite terms
    // whose sum overflows, such as 3e38 twice, are refused too.
    Require(std::isfinite(settings.delay + settings.duration + settings.rate), "a number is too large");
    Require(settings.delay >= 0 && settings.rate >= 0, "delay and rate must not be negative");
    // EmitBursts divides by the duration and steps through its passes.
    Require(settings.duration >= kShortestDuration, fmt::format("duration must be at least {}", kShortestDuration));
    // Ages are divided by the lifetime to get a particle's progress.
    Require(settings.lifetime.min > 0, "lifetime must be above 0");
    Require(settings.maxParticles >= 0 && settings.maxParticles <= kMostParticles,
            fmt::format("maxParticles must lie in 0 to {}", kMostParticles));
    for (const ParticleBurst& burst : settings.bursts) {
        // The end is excluded: a burst at exactly the duration would fall on the start of the next
        // pass, which an emitter that does not loop does not reach.
        Require(burst.time >= 0 && burst.time < settings.duration, "a burst must lie within the duration");
    }
}

float ParticleSettings::GetSpeedFactor(float progress) const {
    return speedOverLife.GetKeys().empty() ? 1 : speedOverLife.Evaluate(progress);
}

float ParticleSettings::GetSizeFactor(float progress) const {
    return sizeOverLife.GetKeys().empty() ? 1 : sizeOverLife.Evaluate(progress);
}

Color ParticleSettings::GetColorFactor(float progress) const {
    const Vector4 factor = colorOverLife.Sample(progress, Vector4(1));
    return {factor.x, factor.y, factor.z, factor.w};
}

}  // namespace ferro

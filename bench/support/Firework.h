/*
 * Builds the JSON text of a particle effect with six equal emitters, and starts an instance of the
 * effect named "firework".
 */
#pragma once

#include <fmt/format.h>

#include "fx/effects/FxManager.h"

namespace ferro {

/// Six emitters under one root.
inline std::string Firework() {
    constexpr std::string_view kEmitter = R"({"name": "sparks", "components": [{"type": "ParticleSystem", "emitter": {
        "duration": 1, "rate": 20, "bursts": [{"time": 0, "count": 10}], "lifetime": 0.5, "shape": {"kind": "sphere"},
        "sizeOverLife": [[0, 1], [1, 0.2]], "colorOverLife": [[0, 1, 0.9, 0.4, 1], [1, 1, 0.2, 0, 0]]}}]})";
    // fmt turns each doubled brace into a single one and puts the same argument in all six places;
    // braces inside kEmitter stay as they are, because arguments are not scanned.
    return fmt::format(R"({{"children": [{0}, {0}, {0}, {0}, {0}, {0}]}})", kEmitter);
}

/// The effect "firework", whatever the particle budget says.
inline Handle<ParticleInstance> StartFirework() {
    const Handle<ParticleInstance> fx = FxManager::GetInstance().CreateParticleInstance(
        "firework", {}, FxWeight::DestroyOnLoad, {}, true, FxHideStrategy::NotHide);
    fx->Play(false);
    return fx;
}

}  // namespace ferro

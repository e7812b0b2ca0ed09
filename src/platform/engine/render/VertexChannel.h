#pragma once

namespace ferro {

/// The attribute locations that meshes fill and that the shader prelude declares.
enum VertexChannel : unsigned {
    kPositionChannel,
    kNormalChannel,
    kTangentChannel,
    kColorChannel,
    kUvChannel,
    kUv2Channel,
    kUv3Channel,
    kBonesChannel,
    kWeightsChannel,
};

}  // namespace ferro

#pragma once

#include "platform/engine/scene/Behaviour.h"

// Each probe draws a tiny scene far from the world and judges the device by the pixels. It runs once a process, inside
// its Begin call, and one that fails stays unfinished.
namespace ferro {

class CheckSupportVertTex2DLod {
public:
    static void BeginCheckTex2DLod();
    /// Whether a vertex shader can read a texture, and whether it gets half floats whole. Until the probe has finished
    /// these warn and answer false.
    static bool GetSupportVertTex2DLodTest();
    static bool GetSupportRGBAHalfTest();
};

/// A component only so that the scripts can name it as one.
class CheckSupportStencil final : public FerroBehaviour {
    FERRO_OBJECT(CheckSupportStencil, FerroBehaviour);

public:
    /// The runtime itself never begins it.
    static void BeginCheckStencil();
    /// Until the probe has finished it warns and answers true.
    static bool GetSupportStencilTest();
};

}  // namespace ferro

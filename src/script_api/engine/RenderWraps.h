/*
 * Declares the wraps for cameras, materials, shaders, textures, renderers and settings.
 * TextureBase is the one whose class scripts know by another name, Texture.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(Texture2D);
FERRO_DECLARE_WRAP(TextureBase);
FERRO_DECLARE_WRAP(SystemInfo);
FERRO_DECLARE_WRAP(RenderTexture);
FERRO_DECLARE_WRAP(RenderSettings);
FERRO_DECLARE_WRAP(QualitySettings);
FERRO_DECLARE_WRAP(Light);
FERRO_DECLARE_WRAP(Camera);
FERRO_DECLARE_WRAP(Screen);
FERRO_DECLARE_WRAP(Shader);
FERRO_DECLARE_WRAP(Material);
FERRO_DECLARE_WRAP(Renderer);
FERRO_DECLARE_WRAP(MeshRenderer);

}  // namespace ferro

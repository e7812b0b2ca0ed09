// A preview that shows where its mask is white and opaque.
@shader B/UI/UIHeadMask TextureMask
@property _MaskTex texture white
#define TEXTURE_MASK
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]

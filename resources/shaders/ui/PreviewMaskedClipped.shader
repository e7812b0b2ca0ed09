@shader Hidden/B/UI/UIHeadMask TextureMask 1
@include ui/Clipped.glsl
@property _MaskTex texture white
#define TEXTURE_MASK
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]

@shader Hidden/B/UI/UIHeadMaskAlphaBlend 1
@include ui/Clipped.glsl
@property _AlphaOffset vector
#define BORDER_FADE
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]

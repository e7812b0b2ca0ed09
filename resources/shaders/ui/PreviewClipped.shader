@shader Hidden/B/UI/UIHeadMask 1
@include ui/Clipped.glsl
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]

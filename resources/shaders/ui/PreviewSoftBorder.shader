// A preview whose edges fade, over these shares of the picture: left, right, bottom, top.
@shader B/UI/UIHeadMaskAlphaBlend
@property _AlphaOffset vector
#define BORDER_FADE
#define RENDERED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]

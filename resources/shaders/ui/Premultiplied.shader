@shader Unlit/Premultiplied Colored
#define PREMULTIPLIED
@include ui/Picture.glsl
@blend One OneMinusSrcAlpha [_AlphaSrcMode] [_AlphaDstMode]

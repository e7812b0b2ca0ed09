@shader Unlit/Transparent Colored Single Color
#define SINGLE_COLOR
@include ui/Picture.glsl

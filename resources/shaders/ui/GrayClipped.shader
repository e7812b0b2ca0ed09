@shader Hidden/Unlit/Transparent Colored_Gray 1
@include ui/Clipped.glsl
#define GRAY
@include ui/Picture.glsl

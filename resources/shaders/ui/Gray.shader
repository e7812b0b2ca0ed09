@shader Unlit/Transparent Colored_Gray
#define GRAY
@include ui/Picture.glsl

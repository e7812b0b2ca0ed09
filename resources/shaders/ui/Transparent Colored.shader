@shader Unlit/Transparent Colored
@include ui/Picture.glsl

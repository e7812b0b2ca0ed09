@shader Hidden/Unlit/Transparent Colored 1
@include ui/Clipped.glsl
@include ui/Picture.glsl

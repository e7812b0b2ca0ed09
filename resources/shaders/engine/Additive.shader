@shader Engine/Additive
@queue 3000
@blend SrcAlpha One Zero One
@depthWrite Off
@cull Off
@include engine/Unlit.glsl

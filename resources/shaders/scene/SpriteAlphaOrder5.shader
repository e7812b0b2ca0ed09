@shader B/Scene/SpriteAlphaOrder5
@queue 1905
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include engine/Unlit.glsl

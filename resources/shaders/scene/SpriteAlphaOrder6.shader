@shader B/Scene/SpriteAlphaOrder6
@queue 1906
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include engine/Unlit.glsl

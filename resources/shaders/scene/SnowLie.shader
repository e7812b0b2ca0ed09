@shader B/Scene/SnowLie
@queue 1910
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include engine/Unlit.glsl

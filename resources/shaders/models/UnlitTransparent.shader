@shader B/Character/Unlit/Transparent
@queue 3000
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include engine/Unlit.glsl

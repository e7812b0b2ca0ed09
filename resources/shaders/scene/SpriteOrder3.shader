@shader B/Scene/SpriteOrder3
@queue 1903
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include scene/Background.glsl

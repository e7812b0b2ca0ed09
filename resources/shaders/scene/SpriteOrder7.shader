@shader B/Scene/SpriteOrder7
@queue 1907
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include scene/Background.glsl

@shader B/Scene/SpriteOrder2
@queue 1902
@depthWrite Off
@cull Off
@include engine/Unlit.glsl

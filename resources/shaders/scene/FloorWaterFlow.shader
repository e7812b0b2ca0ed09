@shader B/Scene/ScenefloorWaterFlow
@queue 1902
@depthWrite Off
@cull Off
@include scene/FloorWater.glsl

@shader B/Scene/ScenefloorWaterFlowAlpha
@queue 1905
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include scene/FloorWater.glsl

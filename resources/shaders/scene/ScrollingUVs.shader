@shader B/Scene/ScrollingUVs
@queue 1904
@property _xSpeed float 0
@property _ySpeed float 0
#define DRIFT fract(vec2(_xSpeed, _ySpeed) * uTime)
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@include scene/Background.glsl

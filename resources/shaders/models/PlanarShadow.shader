// As a further material of a model: its shadow on level ground, from the scene's point light where that reaches, and
// else from the scene's shadow light.
@shader B/Model/PlanarShadow
@queue 2450
@blend SrcAlpha OneMinusSrcAlpha Zero One
@depthWrite Off
@depthOffset -1 -1
@cull Off
@stencil 0 Equal Increment Keep Keep

uniform vec4 _BSceneShadowLightDir;
uniform vec4 _BPointShadowLightDir;
uniform vec4 _BShadowColor;
uniform float _BShadowHeight;
uniform float _BShadowFalloff;

VARYING float vStrength;

@vertex
void main() {
    vec3 position = WorldPosition(aPosition);
    vec3 toPoint = _BPointShadowLightDir.xyz - uObjectToWorld[3].xyz;
    vec3 toLight = length(toPoint) < _BPointShadowLightDir.w ? normalize(toPoint) : _BSceneShadowLightDir.xyz;
    vec3 onGround = position - toLight * max(position.y - _BShadowHeight, 0.0) / max(toLight.y, 0.1);
    vStrength = 1.0 - distance(onGround.xz, position.xz) * _BShadowFalloff;
    gl_Position = WorldToClip(vec3(onGround.x, _BShadowHeight, onGround.z));
}

@fragment
void main() {
    oColor = vec4(_BShadowColor.rgb, _BShadowColor.a * max(vStrength, 0.0));
}

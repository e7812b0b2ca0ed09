// For a preview's shadow camera: the model pressed onto the floor along the light. It fades with the distance from
// SHADOW_ORIGIN. The shadow is the first thing in the picture, so it needs no blending, and without that it is no
// darker where limbs overlap. It writes no depth, which would hide the mirror image below the floor.
@cull Off
@depthWrite Off

uniform float _AvatarShadowOffsetY;
uniform vec4 _UIShadowColor;
uniform vec4 _UIShadowLightDirection;
uniform float _UIShadowFallOff;

VARYING vec2 vFromOrigin;

@vertex
const float kLowestLight = 0.1;

void main() {
    vec3 position = WorldPosition(aPosition);
    vec3 toLight = _UIShadowLightDirection.y < 0.0 ? -_UIShadowLightDirection.xyz : _UIShadowLightDirection.xyz;
    float height = max(position.y - _AvatarShadowOffsetY, 0.0);
    vec2 onFloor = position.xz - toLight.xz * height / max(toLight.y, kLowestLight);
    vFromOrigin = onFloor - SHADOW_ORIGIN.xz;
    gl_Position = WorldToClip(vec3(onFloor.x, _AvatarShadowOffsetY, onFloor.y));
}

@fragment
void main() {
    float alpha = _UIShadowColor.a * clamp(1.0 - length(vFromOrigin) * _UIShadowFallOff, 0.0, 1.0);
    oColor = vec4(_UIShadowColor.rgb * alpha, alpha);
}

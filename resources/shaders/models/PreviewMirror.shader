// For a preview's mirror camera: the model, fading with its height above the floor.
@shader B/ModelEffect/ReflectionModelWorldPos
@include models/Model.glsl
@cull Off

const float kCutoff = 0.05;

// Keeps the far parts from showing through the near ones.
@pass DEPTH
@colorMask None
@vertex
void main() {
    PlaceVertex();
}
@fragment
void main() {
    if (texture(_MainTex, vUv).a * _Color.a < kCutoff) discard;
    oColor = vec4(0.0);
}

// It leaves its depth a little nearer, so that a surface with a second material is drawn only with its first.
@pass MAIN
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthTest Less
@depthOffset 0 -4
@vertex
void main() {
    PlaceVertex();
}
@fragment
uniform float _WorldPosMirrorFadeHeight;
uniform float _WorldPosMirrorFadeLength;
uniform float _MirrorAlpha;

void main() {
    oColor = LitSurface();
    if (oColor.a < kCutoff) discard;
    oColor.a *= _MirrorAlpha * clamp((_WorldPosMirrorFadeHeight - vPosition.y) / _WorldPosMirrorFadeLength, 0.0, 1.0);
}

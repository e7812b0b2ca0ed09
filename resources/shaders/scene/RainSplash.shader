@shader B/Scene/SceneRainSplash
// Each quad of the mesh is a ring that widens and fades, again and again. Its second u says when its turn begins.
@property _MainTex texture white
@queue 1910
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off

VARYING vec2 vUv;
VARYING float vAge;

@vertex
void main() {
    vAge = fract(uTime * 2.0 + aUv2.x);
    vUv = (aUv - 0.5) / mix(0.2, 1.0, vAge) + 0.5;
    gl_Position = ObjectToClip(aPosition);
}

@fragment
void main() {
    oColor = texture(_MainTex, vUv);
    oColor.a *= vUv == clamp(vUv, 0.0, 1.0) ? 1.0 - vAge : 0.0;
}

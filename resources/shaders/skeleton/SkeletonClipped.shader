// A skeleton inside a clipping panel.
@shader Hidden/Skeleton 1
@queue 3000
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@cull Off
@property _MainTex texture white
@property _Color color
// The offset and the scale that take a vertex to where the panel spans -1 to 1, and how sharp its edges are.
@property _ClipRange0 vector 0 0 0 0
@property _ClipArgs0 vector 1000 1000 0 1

VARYING vec2 vUv;
VARYING vec4 vColor;
VARYING vec2 vInPanel;

@vertex
void main() {
    vUv = Tile(aUv, _MainTex_Tiling);
    vColor = aColor * _Color;
    vInPanel = aPosition.xy * _ClipRange0.zw + _ClipRange0.xy;
    gl_Position = ObjectToClip(aPosition);
}

@fragment
void main() {
    vec2 inside = (1.0 - abs(vInPanel)) * _ClipArgs0.xy;
    oColor = texture(_MainTex, vUv) * vColor;
    oColor.a *= clamp(min(inside.x, inside.y), 0.0, 1.0);
}

// Texture times tint times the particle's colour. With PANEL_CLIP it fades out at the edges of a panel.
@queue 3000
@depthWrite Off
@cull Off
@property _MainTex texture white
@property _Color color

VARYING vec2 vUv;
VARYING vec4 vColor;
VARYING vec2 vPosition;

@vertex
void main() {
    vec3 position = WorldPosition(aPosition);
    vUv = Tile(aUv, _MainTex_Tiling);
    vColor = aColor * _Color;
    vPosition = position.xy;
    gl_Position = WorldToClip(position);
}

@fragment
void main() {
    oColor = texture(_MainTex, vUv) * vColor;
#ifdef PANEL_CLIP
    vec2 halfSize = (_ClipPanelTopRightWS.xy - _ClipPanelBottomLeftWS.xy) * 0.5;
    vec2 inPanel = (vPosition - _ClipPanelBottomLeftWS.xy) / halfSize - 1.0;
    vec2 inside = (1.0 - abs(inPanel)) * _ClipArgs0.xy;
    oColor.a *= clamp(min(inside.x, inside.y), 0.0, 1.0);
#endif
}

// Opaque and in the fog, lit by its light map or else by the lights.
@shader Engine/Lit
@property _MainTex texture white
@property _Color color

VARYING vec2 vUv;
VARYING vec2 vUv2;
VARYING vec3 vPosition;
VARYING vec3 vNormal;

@vertex
void main() {
    vUv = Tile(aUv, _MainTex_Tiling);
    vUv2 = aUv2;
    vPosition = WorldPosition(aPosition);
    vNormal = WorldNormal(aNormal);
    gl_Position = WorldToClip(vPosition);
}

@fragment
void main() {
#ifdef LIGHTMAPPED
    vec3 light = BakedLight(vUv2);
#else
    vec3 light = DiffuseLight(vPosition, normalize(vNormal));
#endif
    vec3 surface = (texture(_MainTex, vUv) * _Color).rgb;
    oColor = vec4(ApplyFog(surface * light, vPosition), 1.0);
}

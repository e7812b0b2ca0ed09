// A surface for WaterReflection, whose ripples bend the reflection.
@shader B/Scene/Water
@keywords _REFLECT
@property _MainTex texture white
@property _Color color
@property _Normal texture normal
@property _ReflectionTex texture clear
@property _Reflectivity float 0.5
@property _UVStrength float 0.03

@fragment
void main() {
    vec2 bend = (texture(_Normal, Tile(vUv, _Normal_Tiling) + uTime * 0.05).xy * 2.0 - 1.0) * _UVStrength;
    oColor = texture(_MainTex, Tile(vUv + bend, _MainTex_Tiling)) * _Color;
#ifdef _REFLECT
    vec4 reflection = texture(_ReflectionTex, gl_FragCoord.xy * uTargetSize.zw + bend);
    oColor.rgb = mix(oColor.rgb, reflection.rgb, reflection.a * _Reflectivity);
#endif
}

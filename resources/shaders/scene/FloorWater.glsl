// A map tile seen through a film of water: two copies of a normal map drift across each other and bend the picture.
@property _MainTex texture white
@property _Color color
@property _Normal texture normal
@property _UVStrength float 0
@property _ColorIntensity float 1

@fragment
void main() {
    vec2 ripple = texture(_Normal, vUv * 2.0 + uTime * vec2(0.10, 0.06)).xy +
                  texture(_Normal, vUv * 3.0 - uTime * vec2(0.05, 0.11)).xy - 1.0;
    oColor = texture(_MainTex, Tile(vUv + ripple * _UVStrength * 0.1, _MainTex_Tiling)) * _Color * vColor;
    oColor.rgb *= _ColorIntensity + ripple.y * _UVStrength;
}

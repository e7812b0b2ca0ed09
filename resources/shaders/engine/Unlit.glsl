// Texture times tint times vertex colour.
@property _MainTex texture white
@property _Color color

@fragment
void main() {
    oColor = texture(_MainTex, Tile(vUv, _MainTex_Tiling)) * _Color * vColor;
}

@shader B/Scene/TileMask
// Draws the part of a tile that the mask's alpha marks once more, over whoever walks behind it. `_Alpha` says how much
// it hides of them, and lets a timed show fade it.
@property _MainTex texture clear
@property _MaskTex texture white
@property _Alpha float 1
@queue 2900
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@depthWrite Off
@depthTest Always
@cull Off

@fragment
void main() {
    oColor = texture(_MainTex, Tile(vUv, _MainTex_Tiling));
    oColor.a *= texture(_MaskTex, Tile(vUv, _MaskTex_Tiling)).a * _Alpha;
}

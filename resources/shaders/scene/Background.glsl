// A picture behind or over the map. DRIFT, where the shader defines it, shifts the picture.
@property _MainTex texture clear
@property _alpha float 1

@fragment
#ifndef DRIFT
#define DRIFT 0.0
#endif

void main() {
    oColor = texture(_MainTex, Tile(vUv, _MainTex_Tiling) + DRIFT);
    oColor.a *= _alpha;
}

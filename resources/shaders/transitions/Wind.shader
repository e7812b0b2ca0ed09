// Bands blow away one after another, along y when _XOrY is 1 and else along x. _Size is how ragged the front is.
@shader B/Transition/Wind
@include transitions/Transition.glsl
@property _Progress float
@property _Size float 0.3
@property _WindVerticalSegments float 100
@property _XOrY float 1

@fragment
void main() {
    vec2 place = _XOrY == 1.0 ? vUv.yx : vUv;
    float size = clamp(_Size, 1e-3, 1.0);
    float turn = place.x * (1.0 - size) + Hash(vec2(floor(place.y * _WindVerticalSegments), 0.0)) * size;
    oColor = vec4(texture(_MainTex, vUv).rgb, smoothstep(-size, 0.0, turn - _Progress * (1.0 + size)));
}

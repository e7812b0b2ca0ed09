// Rings run through the picture while it fades.
@shader B/Transition/Ripple
@include transitions/Transition.glsl
@property _Progress float
@property _Speed float 50
@property _Amplitude float 100

@fragment
void main() {
    vec2 outwards = vUv - 0.5;
    float wave = sin(length(outwards) * _Amplitude - _Progress * _Speed);
    oColor = vec4(texture(_MainTex, vUv + outwards * wave * _Progress * 0.1).rgb, 1.0 - smoothstep(0.2, 1.0, _Progress));
}

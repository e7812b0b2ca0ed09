// A band of waves, whose front is _curWaveDis screen heights from the middle; behind it the picture is gone.
@shader B/Transition/WaterWave
@include transitions/Transition.glsl
@property _curWaveDis float
@property _distanceFactor float 60
@property _timeFactor float -30
@property _totalFactor float 1
@property _waveWidth float 0.3

@fragment
void main() {
    vec2 outwards = (vUv - 0.5) * vec2(uTargetSize.x * uTargetSize.w, 1.0);
    float away = max(length(outwards), 1e-4);
    float passed = clamp((_curWaveDis - away) / max(_waveWidth, 1e-4), 0.0, 1.0);
    float wave = sin(away * _distanceFactor + uTime * _timeFactor) * _totalFactor * 0.04 * passed;
    oColor = vec4(texture(_MainTex, vUv + outwards / away * wave).rgb, 1.0 - passed);
}

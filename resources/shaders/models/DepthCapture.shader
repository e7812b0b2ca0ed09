// Writes how near to the light a surface is: 0 at the far plane, with the fine part in green.
@shader Hidden/B/DepthCapture
@cull Off

@fragment
void main() {
    float nearness = (1.0 - gl_FragCoord.z) * 255.0;
    oColor = vec4(floor(nearness) / 255.0, fract(nearness), 0.0, 1.0);
}

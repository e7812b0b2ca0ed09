// The picture of the last frame, over whatever is drawn now.
@property _MainTex texture clear
@queue 3000
@blend SrcAlpha OneMinusSrcAlpha Zero One
@depthTest Always
@depthWrite Off

// From 0 to 1, without a pattern.
float Hash(vec2 cell) {
    return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}

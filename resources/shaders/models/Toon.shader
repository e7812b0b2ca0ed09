// An opaque model with an outline, which is its own back faces drawn a little larger.
@shader B/Model/Scene/Toon
@tag Mirror On
@include models/Model.glsl
@property _OutlineColor color 0 0 0 1
@property _OutlineWidth float 0.02

@pass MAIN
@vertex
void main() {
    PlaceVertex();
}
@fragment
void main() {
    oColor = vec4(LitSurface().rgb, 1.0);
}

@pass OUTLINE
@lightMode Always
@cull Front
@depthTest Less
@vertex
void main() {
    gl_Position = WorldToClip(WorldPosition(aPosition) + WorldNormal(aNormal) * _OutlineWidth);
}
@fragment
void main() {
    oColor = vec4(_OutlineColor.rgb, 1.0);
}

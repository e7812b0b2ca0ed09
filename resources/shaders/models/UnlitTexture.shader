@shader B/Character/Unlit/Texture
@tag Mirror On
@include engine/Unlit.glsl

// What a mirror floor shows of the objects whose shader has the same tag.
@shader B/Model/MirrorTexture
@tag Mirror On
@include engine/Unlit.glsl

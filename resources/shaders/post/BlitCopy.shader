@shader B/ScreenEffect/BlitCopy
@include post/Post.glsl

@fragment
void main() {
    oColor = texture(_MainTex, vUv);
}

@shader Hidden/PostProcessing/CopyStd
@include post/Post.glsl

@pass COPY
@fragment
void main() {
    oColor = texture(_MainTex, vUv);
}

// One pixel that is no number would spread over the whole bloom.
@pass COPY_VALID
@fragment
void main() {
    oColor = texture(_MainTex, vUv);
    if (any(isnan(oColor)) || any(isinf(oColor))) oColor = vec4(0.0, 0.0, 0.0, 1.0);
}

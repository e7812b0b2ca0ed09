// What a blit without a material draws with.
@shader Engine/Copy
@property _MainTex texture black

@fragment
void main() {
    oColor = texture(_MainTex, vUv);
}

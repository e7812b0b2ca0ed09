/*
 * Draws characters into an atlas on request, copies the changed rows to a texture and tells
 * listeners when glyphs have moved. RequestCharacters adds what the atlas lacks, then calls
 * Publish once for the whole text; GetCharacterInfo looks up the result under the same key.
 * Importers make fonts from font files, or from an empty JSON object for the installed faces
 * alone.
 */
#include "platform/engine/text/Font.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/content/Importer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr int kInitialTextureSide = 256;

int ClampSize(int size) {
    return std::clamp(size, 1, Font::kMaxSize);
}

// The character lies from bit 32 up, the size from bit 8 and the style in the lowest 8 bits. The
// clamped size is at most 512, so it cannot reach the character. Sizes of 512 and 600 share one
// key, as they share one picture.
uint64_t KeyOf(char32_t character, int size, FontStyle style) {
    return uint64_t{character} << 32 | static_cast<uint64_t>(ClampSize(size)) << 8 | static_cast<uint8_t>(style);
}

AssetMaker DecodeFontFile(SourceFile& file) {
    // The face is opened now, not when the maker runs, so a bad file throws during decoding.
    return [face = FontFace::FromBytes(std::move(file.content))](ImportContext& context) {
        context.Add(MakeAsset<Font>(face));
    };
}

AssetMaker DecodeInstalledFont(SourceFile& file) {
    if (!file.ParseJson().AsObject().empty()) throw DataError("a font of the installed faces has no fields");
    return [](ImportContext& context) { context.Add(MakeAsset<Font>()); };
}

const Importer gFileImporter({".ttf", ".otf", ".ttc"}, &Font::StaticType, &DecodeFontFile);
const Importer gInstalledImporter({".font.json"}, &Font::StaticType, &DecodeInstalledFont);

}  // namespace

FERRO_DESCRIBE(Font) {}

Font::Font(std::shared_ptr<FontFace> face, int maxTextureSide)
    : mFace(std::move(face)),
      mAtlas(kInitialTextureSide, maxTextureSide),
      mTexture(MakeAsset<Texture2D>(kInitialTextureSide, kInitialTextureSide, TextureFormat::Alpha8)),
      mMaterial(MakeAsset<Material>()) {
    mTexture->SetName("Font Texture");
    mTexture->SetWrap(TextureWrap::Clamp);
    mMaterial->SetName("Font Material");
    mMaterial->SetMainTexture(mTexture);
}

Font::~Font() = default;

Signal<Font&>& Font::TextureRebuilt() {
    return Immortal<Signal<Font&>>();
}

void Font::RequestCharacters(std::u32string_view text, int size, FontStyle style) {
    for (const char32_t character : text) {
        const uint64_t key = KeyOf(character, size, style);
        // Looking first means that a repeated character is drawn once. Control characters below
        // the space get no entry.
        if (character >= U' ' && !mAtlas.Find(key)) AddGlyph(key, character, ClampSize(size), style);
    }
    Publish();
}

void Font::RequestCharacters(std::u16string_view text, int size, FontStyle style) {
    RequestCharacters(ToUtf8(text), size, style);
}

void Font::RequestCharacters(std::string_view text, int size, FontStyle style) {
    RequestCharacters(ToUtf32(text), size, style);
}

// A glyph with top 10 and height 12 has minY -2, so it reaches below the baseline. Texture
// coordinates are divided by the present side: x = 64 of 256 gives 0.25, and would be 0.125 after
// growth to 512.
std::optional<CharacterInfo> Font::GetCharacterInfo(char32_t character, int size, FontStyle style) {
    const GlyphAtlas::Entry* const entry = mAtlas.Find(KeyOf(character, size, style));
    if (!entry) return std::nullopt;
    const GlyphImage& image = entry->image;
    const float side = static_cast<float>(mAtlas.GetSide());
    return CharacterInfo{.minX = image.left,
                         .minY = image.top - image.height,
                         .maxX = image.left + image.width,
                         .maxY = image.top,
                         .advance = RoundToInt(image.advance),
                         .uvMin = Vector2(entry->x, entry->y) / side,
                         .uvMax = Vector2(entry->x + image.width, entry->y + image.height) / side};
}

bool Font::HasCharacter(char32_t character) const {
    return FaceFor(character) != nullptr;
}

// FaceFor and Publish test for a missing face and texture, so they can still run after this.
void Font::OnDestroy() {
    mFace.reset();
    mAtlas = GlyphAtlas(1, 1);
    mTexture = nullptr;
    mMaterial = nullptr;
}

FontFace* Font::FaceFor(char32_t character) const {
    // The raw pointer stays valid because FindInstalled keeps a share of each face it returns.
    return mFace && mFace->HasCharacter(character) ? mFace.get() : FontFace::FindInstalled(character).get();
}

void Font::AddGlyph(uint64_t key, char32_t character, int size, FontStyle style) {
    FontFace* face = FaceFor(character);
    // When no face has the character, one is still chosen, to draw its sign for a missing glyph.
    if (!face) face = mFace ? mFace.get() : FaceFor(U' ');
    std::optional<GlyphImage> image = face ? face->Render(character, size, style) : std::nullopt;
    // A failed drawing is stored as an empty image, so it is not tried again at every request. A
    // full atlas is reported once per font.
    if (mAtlas.Add(key, std::move(image).value_or(GlyphImage())) || std::exchange(mReportedFull, true)) return;
    EngineLog::Error("The texture of font \"{}\" cannot hold all the characters of one frame", GetName());
}

void Font::Publish() {
    const GlyphAtlas::Changes changes = mAtlas.TakeChanges();
    if (changes.endRow == 0 || !mTexture) return;
    const int side = mAtlas.GetSide();
    const bool resized = mTexture->GetWidth() != side || mTexture->GetHeight() != side;
    if (resized) mTexture->Resize(side, side);
    const std::span<uint8_t> texels = mTexture->GetRawData();
    const ByteView pixels = mAtlas.GetPixels();
    if (texels.size() != pixels.size()) return;
    // Each texel is one byte and endRow is exclusive: with a side of 256, rows 10 to 14 are bytes
    // 2560 to 3584. A resized texture takes everything, since row offsets depend on the side.
    const int first = resized ? 0 : changes.firstRow * side, end = (resized ? side : changes.endRow) * side;
    std::copy(pixels.begin() + first, pixels.begin() + end, texels.begin() + first);
    mTexture->Apply();
    // Comes after the upload, so listeners find the new texture in place.
    if (changes.moved) AnnounceRebuild();
}

// A listener that requests characters can get back here during Emit. The inner call then only sets
// mRebuildPending, and the outer loop emits again. The flag is cleared before each Emit, so such a
// request is not lost, and the loop ends if a listener destroys the font.
void Font::AnnounceRebuild() {
    mRebuildPending = true;
    if (std::exchange(mAnnouncing, true)) return;
    while (std::exchange(mRebuildPending, false) && IsAlive()) TextureRebuilt().Emit(*this);
    mAnnouncing = false;
}

}  // namespace ferro

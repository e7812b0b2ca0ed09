#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Signal.h"
#include "platform/engine/scene/Asset.h"
#include "platform/engine/text/GlyphAtlas.h"

namespace ferro {

class Material;
class Texture2D;

/// Where a character goes, in pixels from the pen on the baseline with y up, and where it lies in the font's texture.
struct CharacterInfo {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    int advance = 0;
    Vector2 uvMin, uvMax;  ///< Of the bottom left and the top right corner; glyphs are never stored turned.
};

/// A font that draws characters into its texture as they are asked for. What its own face lacks comes from the
/// installed fonts. A size is the height of the em square in pixels.
class Font final : public Asset {
    FERRO_OBJECT(Font, Asset);

public:
    /// Sizes are clamped to 1 to this.
    static constexpr int kMaxSize = 512;

    /// Without a face it shows the installed fonts alone.
    explicit Font(std::shared_ptr<FontFace> face = nullptr, int maxTextureSide = 2048);
    ~Font() override;

    /// A font's texture has grown or was packed anew: every texture coordinate taken from it is wrong, and characters
    /// not used in this frame may be gone. Listeners may request characters; they are then called again, not nested.
    static Signal<Font&>& TextureRebuilt();

    /// Makes sure that the texture holds the characters. TextureRebuilt may be emitted inside the call.
    void RequestCharacters(std::u32string_view text, int size, FontStyle style = FontStyle::Normal);
    void RequestCharacters(std::u16string_view text, int size, FontStyle style = FontStyle::Normal);
    void RequestCharacters(std::string_view text, int size, FontStyle style = FontStyle::Normal);
    /// None for a character that is not in the texture, and for control characters.
    std::optional<CharacterInfo> GetCharacterInfo(char32_t character, int size, FontStyle style = FontStyle::Normal);
    /// Whether the face or an installed font has it. One that none has is drawn as a box.
    bool HasCharacter(char32_t character) const;

    /// White, with the glyphs in its alpha. It is the same object for the font's whole life.
    const Ref<Texture2D>& GetTexture() const { return mTexture; }
    /// Shows the texture. Its shader is for the font's user to choose.
    const Ref<Material>& GetMaterial() const { return mMaterial; }

private:
    void OnDestroy() override;

    FontFace* FaceFor(char32_t character) const;
    void AddGlyph(uint64_t key, char32_t character, int size, FontStyle style);
    void Publish();
    void AnnounceRebuild();

    std::shared_ptr<FontFace> mFace;
    GlyphAtlas mAtlas;
    Ref<Texture2D> mTexture;
    Ref<Material> mMaterial;
    bool mRebuildPending = false;
    bool mAnnouncing = false;
    bool mReportedFull = false;
};

}  // namespace ferro

/*
 * Opens scalable fonts from memory or from the installed set and turns single characters into
 * images with FreeType. Render and RenderDistanceField load an outline through LoadOutline, have
 * it drawn in the face's glyph slot and copy it out with CopyImage. The next load on the same face
 * overwrites that slot, so the copy must come first. Fontconfig supplies the list of installed
 * fonts, whose faces FindInstalled opens one by one as characters call for them.
 */
#include "platform/engine/text/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>
#include <mutex>
#include <span>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ferro {
namespace {

// FreeType gives these measures in 64ths of a pixel: an advance of 640 is 10 pixels.
constexpr float kUnitsPerPixel = 64;
/// A hostile outline can be of any size, so it is measured before it is drawn.
constexpr FT_Pos kMaxGlyphUnits = 2048 * 64;

FT_Library Library() {
    // Initialized once, even when threads race for it. After a throw the next call tries again.
    static const FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) throw std::runtime_error("the font library did not start");
        return created;
    }();
    return library;
}

/// Faces may be opened and closed on any thread, but only one at a time.
std::mutex gFaceList;

/// Empty when the file or memory holds no scalable face.
std::shared_ptr<FT_FaceRec_> OpenFace(const FT_Open_Args& source, int index) {
    FT_Face face = nullptr;
    // The lock ends with this statement. It must be free before `held` can be dropped, as happens
    // for a face that is not scalable, because the deleter takes the same mutex.
    if (const std::lock_guard lock(gFaceList); FT_Open_Face(Library(), &source, index, &face) != 0) return nullptr;
    std::shared_ptr<FT_FaceRec_> held(face, [](FT_Face closing) {
        const std::lock_guard lock(gFaceList);
        FT_Done_Face(closing);
    });
    // GetKerning divides by units_per_EM, so a face where it is 0 is refused here.
    return FT_IS_SCALABLE(face) && face->units_per_EM != 0 ? held : nullptr;
}

/// The installed fonts from the best match down. Listing them is slow, so it waits until a character is missing.
struct InstalledFonts {
    FcFontSet* sorted = nullptr;
    // Keyed by the patterns in `sorted`, so that set must live as long as the map.
    std::map<const FcPattern*, std::shared_ptr<FontFace>> opened;

    InstalledFonts() {
#ifdef __SANITIZE_ADDRESS__
        // The library keeps its configuration behind offsets, which the leak checker cannot follow.
        const __lsan::ScopedDisabler keptForGood;
#endif
        FcPattern* const wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:scalable=true:color=false"));
        // Both substitutions complete the pattern and must come before FcFontSort.
        FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result{};
        // FcTrue trims the list: a font that adds no characters to those before it is left out.
        sorted = FcFontSort(nullptr, wanted, FcTrue, nullptr, &result);
        FcPatternDestroy(wanted);
    }

    std::span<FcPattern*> All() const {
        return sorted ? std::span(sorted->fonts, sorted->nfont) : std::span<FcPattern*>();
    }
};

// Reads the character set stored in the pattern, so no font file is opened for a character it
// lacks.
bool Covers(const FcPattern* font, char32_t character) {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, character);
}

std::shared_ptr<FT_FaceRec_> OpenInstalled(const FcPattern* font) {
    FcChar8* path = nullptr;
    // One file can hold several faces. The index stays 0 when the pattern names none.
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return nullptr;
    return OpenFace({.flags = FT_OPEN_PATHNAME, .pathname = reinterpret_cast<char*>(path)}, index);
}

GlyphImage CopyImage(const FT_GlyphSlot glyph) {
    const FT_Bitmap& bitmap = glyph->bitmap;
    GlyphImage image{.advance = glyph->advance.x / kUnitsPerPixel};
    // A blank such as the space keeps its advance but has no pixels.
    if (!bitmap.buffer || bitmap.width == 0 || bitmap.rows == 0) return image;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.left = glyph->bitmap_left;
    image.top = glyph->bitmap_top;
    for (int y = 0; y < image.height; ++y) {
        // Rows lie `pitch` bytes apart, which can be more than the width. Only the width is
        // copied, so the image has no padding.
        const uint8_t* const row = bitmap.buffer + y * bitmap.pitch;
        image.pixels.insert(image.pixels.end(), row, row + image.width);
    }
    return image;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::FromBytes(Bytes file) {
    auto font = std::make_shared<FontFace>();
    // FreeType does not copy the memory and reads it for as long as the face is open. The bytes
    // therefore move into mFile first and are opened from there.
    font->mFile = std::move(file);
    font->mFace = OpenFace({FT_OPEN_MEMORY, font->mFile.data(), std::ssize(font->mFile)}, 0);
    if (!font->mFace) throw DataError("not a scalable font");
    return font;
}

std::shared_ptr<FontFace> FontFace::FindInstalled(char32_t character) {
    InstalledFonts& fonts = Immortal<InstalledFonts>();
    for (const FcPattern* candidate : fonts.All()) {
        if (!Covers(candidate, character)) continue;
        // A font that fails to open stays in the map without a face, so later searches pass over
        // it instead of opening it again.
        std::shared_ptr<FontFace>& font = fonts.opened[candidate];
        if (!font) {
            font = std::make_shared<FontFace>();
            font->mFace = OpenInstalled(candidate);
        }
        if (font->mFace) return font;
    }
    return nullptr;
}

bool FontFace::HasCharacter(char32_t character) const {
    return FT_Get_Char_Index(mFace.get(), character) != 0;
}

// Kerning is read in font units and scaled here, so it does not depend on the size last set on the
// face: -100 units at size 32 with 2000 units per em give -1.6 pixels.
float FontFace::GetKerning(char32_t previous, char32_t character, int size) const {
    const FT_Face face = mFace.get();
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector kerning{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), FT_Get_Char_Index(face, character), FT_KERNING_UNSCALED,
                   &kerning);
    return static_cast<float>(kerning.x) * size / face->units_per_EM;
}

// The size must be set before the load, and a width of 0 means the same as the height. Embedded
// bitmaps are left out because the callers need an outline in the slot.
bool FontFace::LoadOutline(char32_t character, int size, int flags) {
    const FT_Face face = mFace.get();
    return FT_Set_Pixel_Sizes(face, 0, size) == 0 && FT_Load_Char(face, character, flags | FT_LOAD_NO_BITMAP) == 0 &&
           std::max(face->glyph->metrics.width, face->glyph->metrics.height) <= kMaxGlyphUnits;
}

std::optional<GlyphImage> FontFace::Render(char32_t character, int size, FontStyle style) {
    if (!LoadOutline(character, size, FT_LOAD_TARGET_LIGHT)) return std::nullopt;
    // Both effects change the loaded outline, so they must come between loading and drawing.
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(mFace->glyph);
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(mFace->glyph);
    if (FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    return CopyImage(mFace->glyph);
}

std::optional<GlyphImage> FontFace::RenderDistanceField(char32_t character, int size, int spread) {
    // The spread belongs to the library, not to a face, so it is set anew for each call.
    if (FT_Property_Set(Library(), "bsdf", "spread", &spread) != 0) return std::nullopt;
    // Measured on the drawn picture: on the outline itself, strokes that cross would leave seams.
    if (!LoadOutline(character, size, FT_LOAD_NO_HINTING)) return std::nullopt;
    if (FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    const bool blank = mFace->glyph->bitmap.width == 0 || mFace->glyph->bitmap.rows == 0;
    // Starts from the bitmap that the first drawing left in the slot. A blank glyph skips this
    // step and comes back with its advance alone, not as a failure.
    if (!blank && FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_SDF) != 0) return std::nullopt;
    return CopyImage(mFace->glyph);
}

}  // namespace ferro

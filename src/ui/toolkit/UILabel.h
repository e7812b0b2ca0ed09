#pragma once

#include "platform/engine/text/Font.h"
#include "ui/toolkit/UIFont.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoText.h"

namespace ferro {

/// A widget that shows text. Its fonts are chosen by name: it prints with the distance-field font of that name while
/// that has all its characters, and else with the platform font. A label without a name uses the default font.
///
/// Indices into its text count code points, style codes included.
class UILabel final : public UIWidget {
    FERRO_OBJECT(UILabel, UIWidget);

public:
    using Effect = TextEffect;
    using Alignment = TextAlignment;

    enum class Overflow {
        ShrinkContent = 0,  ///< The letters get smaller until the text fits.
        ClampContent = 1,   ///< The lines that do not fit are left out.
        ResizeFreely = 2,   ///< The label takes the size of its text, which is not wrapped.
        ResizeHeight = 3,   ///< The text is wrapped, and the label takes its height.
    };

    static constexpr int kLargestFontSize = 256;

    static inline float MinEffectOutlineDilate = 0.5f;
    /// A setting of the configuration that is only kept here.
    static inline int autoUseBitmapMaxFontSize = 0;

    // Fonts. Each is loaded once, and a failure is remembered too.

    /// Also loads the fonts of that name.
    static std::string DefaultFontName();
    /// Replaces the default name. An empty one is ignored.
    static void ForceDefaultFontName(std::string name);
    /// The platform font of the default name. Logs an error when there is none.
    static Ref<Font> GetDefaultFont();
    /// From the font's bundle in the package.
    static Ref<Font> GetDynamicFont(std::string_view name);
    /// The distance-field font or the art font, from the built-in resources.
    static Handle<UIFont> GetSDFFont(std::string_view name, bool isUseArtFont);
    /// Moves the objects of the loaded distance-field and art fonts under the main root.
    static void ChangeFontParent();
    /// Forgets the loaded fonts. Labels keep those they have.
    static void ClearFont();
    /// What it keeps for the process, in `Immortal<std::shared_ptr<UILabel::Kept>>()`. Where that is emptied, the next
    /// use starts with no fonts, forced name, default font or pooled materials, as before the first label.
    struct Kept;
    /// These two ignore an empty shader.
    static void UpdateSDFShader(Ref<Shader> shader);
    static void UpdateDynamicShader(Ref<Shader> shader);

    /// On a new object "Label", with the default font, taking the size of its text.
    static Handle<UILabel> Create(Handle<GameObject> parent);
    /// From the window manager's pool if that has one, at the next free depth under `parent`.
    static Handle<UILabel> Create(Handle<GameObject> parent, std::string text, int size);
    static Handle<UILabel> Create(Handle<GameObject> parent, std::string text, int size, std::string fontName);
    /// The same, but scale and depth stay, and the text is only stored.
    static Handle<UILabel> CreateSilence(Handle<GameObject> parent, std::string text, int size, std::string fontName);

    /// The font name means an art font. It counts from the next SetFontName, or from the start.
    bool useArtFont = false;
    /// At its start the label hands itself to the resource manager. Disabling sets it again.
    bool dirty = true;
    /// The blanks at which a line ends take no room.
    bool keepCharactorLine = true;

    /// Inside each fill, when the letters are printed and their shadow or outline is not yet. It may move and colour
    /// the vertices.
    Signal<UIGeometry&> onPrinted;

    WidgetType GetWidgetType() const override { return WidgetType::Label; }

    // Text and font.

    const std::string& GetText() const { return mText; }
    /// The label has its new size when this returns.
    void SetText(std::string text);
    /// Only stores it, for a caller that goes on to MakePixelPerfect.
    void SilenceSetText(std::string text) { mText = std::move(text); }

    const std::string& GetFontName() const { return mFontName; }
    void SetFontName(std::string name);
    bool GetUseBitmapFont() const { return bUseBitmapFont; }
    void SetUseBitmapFont(bool use);
    /// What it prints with: at most one of the two is set.
    Handle<UIFont> GetBitmapFont() const { return mBitmapFont; }
    const Ref<Font>& GetTrueTypeFont() const { return mTrueTypeFont; }
    /// Chooses between its two fonts by the text. False when no choice was due.
    bool AutoChangeFont(bool force);
    /// Whether it prints with a bitmap font that has the character.
    bool GlyphAvailable(char32_t character) const;

    int GetFontSize() const { return mFontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return mFontStyle; }
    void SetFontStyle(FontStyle style) { Change(mFontStyle, style); }
    /// Whether the text may hold colour and style codes.
    bool GetSupportEncoding() const { return mEncoding; }
    void SetSupportEncoding(bool support) { Change(mEncoding, support); }

    // Layout.

    Alignment GetAlignment() const { return mAlignment; }
    void SetAlignment(Alignment alignment) { Change(mAlignment, alignment); }
    Overflow GetOverflowMethod() const { return mOverflow; }
    void SetOverflowMethod(Overflow method);
    int GetSpacingX() const { return mSpacingX; }
    void SetSpacingX(int spacing) { Change(mSpacingX, spacing); }
    int GetSpacingY() const { return mSpacingY; }
    void SetSpacingY(int spacing) { Change(mSpacingY, spacing); }
    /// 0 is no limit.
    int GetMaxLineCount() const { return mMaxLineCount; }
    void SetMaxLineCount(int count) { Change(mMaxLineCount, count); }
    bool IsMultiLine() const { return mMaxLineCount != 1; }

    // These lay the text out first if that is due.
    int GetWidth() const override;
    int GetHeight() const override;
    Corners GetLocalCorners() const override;
    /// The size of the text itself.
    Vector2 GetPrintedSize() const { return GetLayout().size; }
    /// The text without its codes, as far as it is shown, with a line feed between the lines.
    std::string GetProcessedText() const;
    /// The size of the letters, which shrinking may have made smaller than the font size.
    int GetFinalFontSize() const;

    /// Takes the size of the text, unless it is wrapped to the label's width: then only its height.
    void MakePixelPerfect() override;
    void MarkAsChanged() override;
    /// Has the geometry filled again from the layout as it stands.
    void Reprint() { Base::MarkAsChanged(); }
    void ParentHasChanged() override;

    // Places of characters, in the label's own space.

    /// A rectangle without width, as high as a line, before the character at `index`.
    Rect GetCaretRect(int index) const;
    /// One rectangle for each line that has characters from `begin` up to `end`.
    std::vector<Rect> GetSelectionRects(int begin, int end) const;
    /// The index whose caret is nearest.
    int GetCharacterIndexAtPosition(Vector2 point) const;
    /// How many characters at the start of `text` must be left out for the rest to fit into the label.
    int CalculateOffsetToFit(std::u32string_view text) const;
    /// For `onPrinted`: the first vertex of each printed letter.
    const std::vector<int>& GetLetterStarts() const { return mLetterStarts; }

    // Looks.

    bool GetApplyGradient() const { return mApplyGradient; }
    void SetApplyGradient(bool apply) { Change(mApplyGradient, apply); }
    Color GetGradientTop() const { return mGradientTop; }
    void SetGradientTop(Color color) { Change(mGradientTop, color); }
    Color GetGradientBottom() const { return mGradientBottom; }
    void SetGradientBottom(Color color) { Change(mGradientBottom, color); }

    Effect GetEffectStyle() const { return mEffectStyle; }
    /// Outline and Outline8 are stored as Outline16.
    void SetEffectStyle(Effect style);
    Color GetEffectColor() const { return mEffectColor; }
    void SetEffectColor(Color color);
    /// Where the shadow of distance-field text lies, with y up.
    Vector2 GetEffectDistance() const { return mEffectDistance; }
    void SetEffectDistance(Vector2 distance) { Change(mEffectDistance, distance); }
    /// The outline's width; never below MinEffectOutlineDilate.
    float GetEffectOutlineDilate() const { return std::max(MinEffectOutlineDilate, mEffectOutlineDilate); }
    void SetEffectOutlineDilate(float width);
    /// The shadow's width, or with a platform font its distance. With 0 no shadow shows.
    float GetEffectUnderlayDilate() const { return mEffectUnderlayDilate; }
    void SetEffectUnderlayDilate(float width);
    /// Only stored: WexoText::boldUseShader decides.
    bool GetUseShaderBold() const { return mUseShaderBold; }
    void SetUseShaderBold(bool use);
    /// A blinking label simply shows the colour that its tween gives it.
    bool GetBlink() const { return blink; }
    void SetBlink(bool on);

    // Materials.

    Ref<Material> GetMaterial() const override;
    void SetMaterial(Ref<Material> material) override;
    /// Distance-field labels of one font go together whatever their materials.
    bool CanMergeDc(const UIWidget& other) const override;
    /// Has the material and the effect data made anew at the next panel update.
    void MarkMatDirty() { matDirty = true; }
    void CheckSDFMatStateDirty();
    /// The shared material for distance-field text with effects, and in `args` the effect data of this label: the
    /// shadow's offset and width, and the outline's thickness. Empty for a label without such a font.
    Ref<Material> GenUILabelMatOutlineUnderlay(std::string_view fontName, Vector4& args) const;
    bool IsOutlineUseShaderAvailable() const;

private:
    struct AutoChangeFontInfo {
        std::string lastText;
        int lastSize = 0;
        std::string lastFontName;

        bool operator==(const AutoChangeFontInfo&) const = default;
    };

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) != value) MarkAsChanged();
    }

    // UILabel.cpp
    static Handle<UILabel> Take(Handle<GameObject> parent, int size, std::string fontName);
    static void OnFontChanged(Font& font);
    void ResolveFonts();
    void PrintWithBitmapFont(bool bitmap);

    // UILabelFonts.cpp
    Ref<Material> GetPooledMaterial(std::string_view fontName) const;
    Ref<Material> GetOutlineMaterial() const;

    // UILabelLayout.cpp
    WexoText MakePrinter(int size) const;
    const TextLayout& GetLayout() const;
    void ProcessText();
    void LayOut(std::u32string_view text, int size, Vector2 region);
    void ShrinkToFit(std::u32string_view text, Vector2 region);
    void TakeSize(int width, int height);
    float MeasureDensity() const;
    Vector2 GetTextOrigin() const;

    // UILabelFill.cpp
    ExtraChannels GetExtraChannels() const override;
    void OnFill(UIGeometry& geometry) override;
    void OnMerged(const UIWidget& host) override;
    bool PrintsDistanceFields() const;
    Ref<Material> ApplyEffect(UIGeometry& geometry) const;
    void UseEffectMaterial(Ref<Material> material);
    void UpdateDrawCallMaterial() const;

    std::string mText;
    std::string mFontName;
    bool bUseBitmapFont = false;
    int mFontSize = 16;
    FontStyle mFontStyle = FontStyle::Normal;
    bool mEncoding = true;
    Alignment mAlignment = Alignment::Automatic;
    Overflow mOverflow = Overflow::ShrinkContent;
    int mSpacingX = 0;
    int mSpacingY = 0;
    int mMaxLineCount = 0;
    bool mApplyGradient = false;
    Color mGradientTop = Color::White();
    Color mGradientBottom{0.7f, 0.7f, 0.7f, 1};
    Effect mEffectStyle = Effect::None;
    Color mEffectColor = Color::Black();
    Vector2 mEffectDistance{1, -1};
    float mEffectOutlineDilate = 0;
    float mEffectUnderlayDilate = 0;
    bool mUseShaderBold = false;
    bool blink = false;

    // The fonts of its name, and the one that it prints with.
    Handle<UIFont> sdfFont;
    Ref<Font> typeFont;
    Handle<UIFont> mBitmapFont;
    Ref<Font> mTrueTypeFont;
    AutoChangeFontInfo autoChangeFontInfo;

    Ref<Material> mMaterial;
    Ref<Material> mEffectMaterial;  ///< Chosen by the fill, or taken from the label whose draw call it shares.
    bool mSharesMaterial = false;
    bool matDirty = false;

    TextLayout mLayout;
    std::vector<int> mLetterStarts;
    bool mShouldBeProcessed = true;
    int mFinalFontSize = 0;
    float mDensity = 1;  ///< Pixels to a unit, as of the last layout.
    int mProcessedScreenHeight = 0;
};

}  // namespace ferro

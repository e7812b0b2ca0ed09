// The label's size, and where its characters are.

#include "core/BLog.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/Screen.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIRoot.h"

namespace ferro {
namespace {

using Line = TextLayout::Line;

/// With an even size a centred label's corners lie on whole units.
int CeilToEven(float length) {
    // Keeps rounding noise from adding a unit: 20.005 gives 20, while 20.5 gives 21 and then 22.
    // The limit to kUnbounded bounds the length before it becomes an integer.
    constexpr float kTolerance = 0.01f;
    const int whole = CeilToInt(std::min(length, WexoText::kUnbounded) - kTolerance);
    return whole + (whole & 1);
}

/// The position of the first character at or after `index` of the text.
int FindCharacter(const TextLayout& layout, int index) {
    // Needs the characters in ascending order of index. When none is left the result is their
    // count, one past the last position.
    return std::ranges::lower_bound(layout.characters, index, {}, &TextLayout::Character::index) -
           layout.characters.begin();
}

// A position before the line counts as its start, one at or past its end as the right edge of its
// last character. In a line from 5 to 9, position 3 gives the left of character 5, and position 9
// the right of character 8.
float GetCaretX(const TextLayout& layout, const Line& line, int position) {
    if (line.begin == line.end) return line.left;
    if (position < line.end) return layout.characters[std::max(position, line.begin)].x;
    return layout.characters[line.end - 1].x + layout.characters[line.end - 1].advance;
}

}  // namespace

void UILabel::MarkAsChanged() {
    mShouldBeProcessed = true;
    Base::MarkAsChanged();
}

void UILabel::ParentHasChanged() {
    Base::ParentHasChanged();
    // The new parent may belong to a root of another scale; the text is laid out again only if
    // that changes the density.
    if (mDensity != MeasureDensity()) MarkAsChanged();
}

// Pixels for each unit of the label: an adjustment of 0.5 gives 2. Without a root, or with an
// adjustment that cannot be divided by, it is 1.
float UILabel::MeasureDensity() const {
    const Handle<UIRoot> root = GetRoot();
    const float adjustment = root ? root->GetPixelSizeAdjustment(Screen::GetHeight()) : 1;
    return adjustment > 0 ? 1 / adjustment : 1;
}

WexoText UILabel::MakePrinter(int size) const {
    constexpr Alignment kByPivot[] = {Alignment::Left, Alignment::Center, Alignment::Right};
    WexoText printer;
    printer.bitmapFont = mBitmapFont.Get();
    printer.dynamicFont = mTrueTypeFont.Get();
    printer.SetSize(size);
    printer.pixelDensity = mDensity;
    printer.fontStyle = mFontStyle;
    printer.maxLines = mMaxLineCount;
    // Automatic alignment follows the pivot: 0, 0.5 and 1 become the indices 0, 1 and 2. The
    // pivot's x must lie between 0 and 1 to stay within the table.
    printer.alignment = mAlignment == Alignment::Automatic ? kByPivot[RoundToInt(GetPivotOffset().x * 2)] : mAlignment;
    // Spacing shrinks with the letters: 4 at font size 24 becomes 2 at size 12.
    printer.spacing = Vector2(mSpacingX, mSpacingY) * (size < mFontSize ? static_cast<float>(size) / mFontSize : 1);
    printer.encoding = mEncoding;
    printer.keepCharCount = !keepCharactorLine;
    printer.effectStyle = mEffectStyle;
    printer.lblFontSize = mFontSize;
    return printer;
}

const TextLayout& UILabel::GetLayout() const {
    // The layout is only a cache, and the size of a label that follows its text is part of it.
    if (mShouldBeProcessed) const_cast<UILabel*>(this)->ProcessText();
    return mLayout;
}

void UILabel::ProcessText() {
    // Cleared before the work, so a pass that fails or finds no font is not repeated by each
    // getter until the next MarkAsChanged.
    mShouldBeProcessed = false;
    mProcessedScreenHeight = Screen::GetHeight();
    // Must precede the layout, because MakePrinter passes the density on.
    mDensity = MeasureDensity();
    // Its fonts come at the start, and until then the stored size is the best there is.
    if (!mBitmapFont && !mTrueTypeFont) {
        mLayout = {};
        return;
    }
    const std::u32string text = ToUtf32(mText);
    const Vector2 size(mWidth, mHeight);
    try {
        switch (mOverflow) {
            case Overflow::ShrinkContent: return ShrinkToFit(text, size);
            case Overflow::ResizeFreely:
                LayOut(text, mFontSize, Vector2(WexoText::kUnbounded));
                return TakeSize(CeilToEven(mLayout.size.x), CeilToEven(mLayout.size.y));
            case Overflow::ResizeHeight:
                LayOut(text, mFontSize, {size.x, WexoText::kUnbounded});
                return TakeSize(mWidth, CeilToEven(mLayout.size.y));
            default: return LayOut(text, mFontSize, size);
        }
    } catch (const std::exception& failure) {
        BLog::LogError("UILable update text exception {0}", failure.what());
        mLayout = {};
    }
}

// The members are written last, so an exception while measuring or wrapping leaves the previous
// layout whole.
void UILabel::LayOut(std::u32string_view text, int size, Vector2 region) {
    WexoText printer = MakePrinter(size);
    printer.region = region;
    TextLayout layout = printer.Measure(text);
    printer.Wrap(layout);
    mLayout = std::move(layout);
    mFinalFontSize = size;
}

// Tries the full size first, then estimates a smaller one by wrapping the measured characters in a
// growing region, and last lays the text out at the estimate, stepping down until it fits. If even
// size 1 is too large, that layout remains.
void UILabel::ShrinkToFit(std::u32string_view text, Vector2 region) {
    LayOut(text, mFontSize, region);
    if (mLayout.fits) return;
    const int lineFeeds = static_cast<int>(std::ranges::count(text, U'\n'));
    if (mMaxLineCount > 0 && lineFeeds >= mMaxLineCount) {
        // No size would show the lines beyond the limit.
        size_t end = text.find(U'\n');
        // Cuts before the line feed that ends the last permitted line. With a limit of 2,
        // "a\nb\nc" becomes "a\nb", which has fewer feeds than the limit, so the call below does
        // not cut again.
        for (int line = 1; line < mMaxLineCount; ++line) end = text.find(U'\n', end + 1);
        return ShrinkToFit(text.substr(0, end), region);
    }

    // Growing the region stands in for shrinking the letters, so that a platform font need not draw them in each size.
    WexoText trial = MakePrinter(mFontSize);
    int size = mFontSize;
    while (size > 1 && !mLayout.fits) {
        // At font size 24, trying size 12 doubles the region: 100 units of width become 200.
        trial.region = region * (static_cast<float>(mFontSize) / --size);
        trial.Wrap(mLayout);
    }
    // Advances are rounded to pixels, so the estimate may be a little too large.
    do {
        LayOut(text, size, region);
    } while (!mLayout.fits && --size > 0);
}

void UILabel::TakeSize(int width, int height) {
    width = std::max(width, GetMinWidth());
    height = std::max(height, GetMinHeight());
    if (width == mWidth && height == mHeight) return;
    mWidth = width;
    mHeight = height;
    // The base version is called on purpose: the label's own would mark the layout as stale
    // although it has just been made.
    Base::MarkAsChanged();
    if (autoResizeBoxCollider) ResizeCollider();
}

// A label of fixed size takes the size of its text unwrapped at the full font size. The other
// kinds get theirs from ProcessText, which also renews the layout that the new size has made
// stale.
void UILabel::MakePixelPerfect() {
    Base::MakePixelPerfect();
    if (!mBitmapFont && !mTrueTypeFont) ResolveFonts();
    if (mOverflow == Overflow::ShrinkContent || mOverflow == Overflow::ClampContent) {
        LayOut(ToUtf32(mText), mFontSize, Vector2(WexoText::kUnbounded));
        TakeSize(CeilToEven(mLayout.size.x), CeilToEven(mLayout.size.y));
    }
    MarkAsChanged();
    ProcessText();
}

// The text is processed first, since a label that follows its text may get another width from it.
int UILabel::GetWidth() const {
    GetLayout();
    return mWidth;
}

int UILabel::GetHeight() const {
    GetLayout();
    return mHeight;
}

Corners UILabel::GetLocalCorners() const {
    GetLayout();
    return Base::GetLocalCorners();
}

int UILabel::GetFinalFontSize() const {
    GetLayout();
    return mFinalFontSize;
}

// Rebuilt from the lines as laid out, so a wrap appears as a line feed, with none after the last
// line.
std::string UILabel::GetProcessedText() const {
    const TextLayout& layout = GetLayout();
    std::u32string text;
    for (const Line& line : layout.lines) {
        if (&line != layout.lines.data()) text += U'\n';
        for (int i = line.begin; i < line.end; ++i) text += layout.characters[i].code;
    }
    return ToUtf8(text);
}

// The text lies in the label as the label lies around its pivot.
Vector2 UILabel::GetTextOrigin() const {
    const Vector2 text = GetLayout().size, pivot = GetPivotOffset();
    // The label may be wider than its text, through rounding or its least width, so a freely sized
    // one is placed by the text itself.
    const float width = mOverflow == Overflow::ResizeFreely ? text.x : mWidth;
    // Rounds to whole pixels, not units: with density 2, a width of 101 and a centred pivot, -50.5
    // is pixel -101 and stays.
    return glm::round(Vector2(-pivot.x * width, (1 - pivot.y) * text.y) * mDensity) / mDensity;
}

Rect UILabel::GetCaretRect(int index) const {
    const TextLayout& layout = GetLayout();
    const Vector2 origin = GetTextOrigin();
    if (layout.lines.empty()) return {origin.x, origin.y, 0, 0};
    const int position = FindCharacter(layout, index);
    // Takes the last line that begins at or before the position. With lines beginning at 0, 5 and
    // 9, position 5 belongs to the second, so a caret behind a wrapped line stands at the start of
    // the next.
    const auto line = std::prev(std::ranges::upper_bound(layout.lines, position, {}, &Line::begin));
    const float top = origin.y - (line - layout.lines.begin()) * layout.lineHeight;
    return {origin.x + GetCaretX(layout, *line, position), top - layout.letterHeight, 0, layout.letterHeight};
}

std::vector<Rect> UILabel::GetSelectionRects(int begin, int end) const {
    const TextLayout& layout = GetLayout();
    const int first = FindCharacter(layout, begin), last = FindCharacter(layout, end);
    Vector2 corner = GetTextOrigin();
    std::vector<Rect> rects;
    for (const Line& line : layout.lines) {
        if (std::max(first, line.begin) < std::min(last, line.end)) {
            rects.push_back(Rect::FromEdges(corner.x + GetCaretX(layout, line, first), corner.y - layout.letterHeight,
                                            corner.x + GetCaretX(layout, line, last), corner.y));
        }
        corner.y -= layout.lineHeight;
    }
    return rects;
}

int UILabel::GetCharacterIndexAtPosition(Vector2 point) const {
    const TextLayout& layout = GetLayout();
    if (layout.lines.empty()) return 0;
    point -= GetTextOrigin();
    // Rows count downwards from the origin: y = -25 with a line height of 10 is row 2. Points
    // above or below the text go to the first or last row.
    const int row = std::clamp<int>(FloorToInt(-point.y / layout.lineHeight), 0, layout.lines.size() - 1);
    const Line& line = layout.lines[row];
    // The place behind a wrapped line is the start of the next.
    const int last = line.wrapped && row + 1 < std::ssize(layout.lines) ? line.end - 1 : line.end;
    int position = line.begin;
    // Passing the middle of a character moves on to the next: for one at x 10 with advance 8, 13
    // stays before it and 15 goes behind.
    while (position < last && point.x > layout.characters[position].x + layout.characters[position].advance / 2) {
        ++position;
    }
    return position < std::ssize(layout.characters) ? layout.characters[position].index : layout.textLength;
}

// Finds how much of the start must be dropped for the rest to fit. The text is measured once, and
// each trial wraps a copy of its tail. The result is an index into the text, or its length when
// not even the last character fits.
int UILabel::CalculateOffsetToFit(std::u32string_view text) const {
    // Called for its side effect: it brings the density up to date for MakePrinter.
    GetLayout();
    WexoText printer = MakePrinter(mFontSize);
    // At least one font size high, so that a very low label does not reject every line for its
    // height.
    printer.region = {mWidth, std::max(mHeight, mFontSize)};
    const TextLayout whole = printer.Measure(text);
    const auto fitsFrom = [&](int first) {
        TextLayout rest{
            .characters = {whole.characters.begin() + first, whole.characters.end()}, .lines = {}, .size = {}};
        rest.letterHeight = whole.letterHeight;
        printer.Wrap(rest);
        return rest.fits;
    };
    // Halving works because a shorter tail fits wherever a longer one does. If 10 characters fit
    // from 4 on, the trials are 5, 2, 4 and 3, and the answer is 4.
    int low = 0, high = static_cast<int>(whole.characters.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        fitsFrom(middle) ? high = middle : low = middle + 1;
    }
    return low < std::ssize(whole.characters) ? whole.characters[low].index : whole.textLength;
}

}  // namespace ferro

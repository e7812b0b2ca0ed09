/*
 * Turns markup into runs of text in two passes over the same input. FindTags walks it backwards
 * and notes for each position whether a complete tag begins there and which closing tag ends the
 * content around it. Parse then walks forwards and relies on those notes, cutting a run wherever a
 * tag opens or closes and copying the list of open tags into it. Both passes read opening tags
 * through ReadOpening, so they agree on what a tag is.
 */
#include "ui/richtext/MiniHtmlParser.h"

#include <optional>

#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

class Cursor {
public:
    Cursor(std::u16string_view text, size_t position) : mText(text), mPosition(position) {}

    size_t GetPosition() const { return mPosition; }

    bool Take(std::u16string_view expected) {
        if (!mText.substr(mPosition).starts_with(expected)) return false;
        mPosition += expected.size();
        return true;
    }

    void SkipBlanks() {
        TakeWhile([](char16_t unit) { return unit == u' ' || unit == u'\t'; });
    }

    std::u16string_view TakeName() {
        return TakeWhile([](char16_t unit) {
            return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || unit == u'_';
        });
    }

    std::optional<std::u16string_view> TakeQuoted() {
        if (!Take(u"\"") && !Take(u"'")) return std::nullopt;
        const char16_t quote = mText[mPosition - 1];
        // A quote right after a backslash belongs to the value, and the backslash stays in it.
        // Looking one unit back is within bounds because the opening quote has already been taken.
        const auto value = TakeWhile([&](char16_t unit) { return unit != quote || mText[mPosition - 1] == u'\\'; });
        return Take({&quote, 1}) ? std::optional(value) : std::nullopt;
    }

private:
    template <class Test>
    std::u16string_view TakeWhile(const Test& test) {
        const size_t start = mPosition;
        while (mPosition < mText.size() && test(mText[mPosition])) ++mPosition;
        return mText.substr(start, mPosition - start);
    }

    std::u16string_view mText;
    size_t mPosition;
};

struct Opening {
    size_t end;
    bool closesItself;
};

// Trying this at every "<" is linear all the same: of the attempts that pass one position, one is outside a value, one
// inside double quotes and one inside single quotes at most.
std::optional<Opening> ReadOpening(std::u16string_view text, size_t position, MiniHtmlParser::Atom* atom) {
    Cursor cursor(text, position + 1);
    const std::u16string_view name = cursor.TakeName();
    if (name.empty()) return std::nullopt;
    if (atom) atom->atom_name = ToUtf8(name);
    while (true) {
        cursor.SkipBlanks();
        if (cursor.Take(u">")) return Opening{cursor.GetPosition(), false};
        if (cursor.Take(u"/>")) return Opening{cursor.GetPosition(), true};

        const std::u16string_view key = cursor.TakeName();
        cursor.SkipBlanks();
        // An attribute must have a value, so "<b x>" is text. So is "<h1>", because a digit is no
        // part of a name.
        if (key.empty() || !cursor.Take(u"=")) return std::nullopt;
        cursor.SkipBlanks();
        const std::optional<std::u16string_view> value = cursor.TakeQuoted();
        if (!value) return std::nullopt;
        if (atom) atom->attr_list.push_back({ToUtf8(key), ToUtf8(*value)});
    }
}

/// Behind the closing tag whose "</" is at `position`; 0 for one that is malformed.
size_t FindClosingEnd(std::u16string_view text, size_t position) {
    // The name is skipped without a comparison: a closing tag ends the innermost open tag,
    // whatever it is called.
    Cursor cursor(text, position + 2);
    cursor.TakeName();
    cursor.SkipBlanks();
    return cursor.Take(u">") ? cursor.GetPosition() : 0;
}

}  // namespace

// Whether a tag is complete depends only on what follows it, so one pass from the end settles it for all of them.
void MiniHtmlParser::FindTags(std::u16string_view text) {
    // The extra place behind the last unit stays at zeros, which says that nothing closes there.
    // It is read for the last unit and for an opening tag that ends the text.
    mPlaces.assign(text.size() + 1, {});
    for (size_t i = text.size(); i-- > 0;) {
        size_t tagEnd = 0;
        if (text[i] == u'<') {
            if (text.substr(i).starts_with(u"</") && (i == 0 || text[i - 1] != u'\\')) {
                mPlaces[i] = {.contentEnd = i, .closingEnd = FindClosingEnd(text, i)};
                continue;
            }
            if (const std::optional<Opening> opening = ReadOpening(text, i, nullptr)) {
                tagEnd = opening->closesItself ? opening->end : mPlaces[opening->end].closingEnd;
            }
        }
        // A complete tag is stepped over, so what encloses it is found behind it. In
        // "<a><b>x</b></a>" the place at 3 gets tagEnd 11 and copies the place at 11, whose
        // closingEnd is 15; that makes 15 the tagEnd at 0.
        mPlaces[i] = mPlaces[tagEnd != 0 ? tagEnd : i + 1];
        mPlaces[i].tagEnd = tagEnd;
    }
}

const std::vector<MiniHtmlParser::Data>& MiniHtmlParser::Parse(std::u16string_view text) {
    FindTags(text);
    mOutput.clear();
    AtomList open;
    std::vector<Place> contents;  // Of the open tags.
    size_t runStart = 0;
    const auto endRun = [&](size_t end) {
        if (end > runStart) mOutput.push_back({std::u16string(text.substr(runStart, end - runStart)), open});
    };

    for (size_t i = 0; i < text.size();) {
        // This has to be asked first, since a closing tag has a tagEnd of 0 and would otherwise be
        // passed over as text.
        if (!contents.empty() && i == contents.back().contentEnd) {
            endRun(i);
            runStart = i = contents.back().closingEnd;
            contents.pop_back();
            open.pop_back();
        } else if (mPlaces[i].tagEnd == 0) {
            ++i;
        } else if (open.size() == kDeepestNesting) {
            // runStart stays where it is, so the whole tag up to its end joins the current run.
            i = mPlaces[i].tagEnd;
        } else {
            endRun(i);
            const auto atom = std::make_shared<Atom>();
            // A tagEnd other than 0 means that ReadOpening succeeded here before, so the result
            // can be dereferenced.
            const Opening opening = *ReadOpening(text, i, atom.get());
            runStart = i = opening.end;
            open.push_back(atom);
            if (opening.closesItself) {
                mOutput.push_back({{}, open});
                open.pop_back();
            } else {
                contents.push_back(mPlaces[i]);
            }
        }
    }
    endRun(text.size());
    return mOutput;
}

}  // namespace ferro

#include "support/Measure.h"
#include "ui/richtext/MiniHtmlParser.h"

namespace ferro {
namespace {

std::u16string Repeated(std::u16string_view piece, int count) {
    std::u16string text;
    while (count-- > 0) text += piece;
    return text;
}

/// One long text against ten texts of a tenth of its length: a linear parser has a ratio of 1.
void ParseMarkup(benchmark::State& state, std::u16string_view piece) {
    const std::u16string whole = Repeated(piece, 10000), tenth = Repeated(piece, 1000);
    MiniHtmlParser parser;
    CompareWithBaseline(
        state, [&] { parser.Parse(whole); },
        [&] {
            for (int i = 0; i < 10; ++i) parser.Parse(tenth);
        });
}

BENCHMARK_CAPTURE(ParseMarkup, WellFormed, u"<font color='#ff8000'>Hello <b>you</b></font> ");
BENCHMARK_CAPTURE(ParseMarkup, UnclosedTags, u"<b>");
BENCHMARK_CAPTURE(ParseMarkup, UnclosedValues, u"<a b='<c d=\"");

}  // namespace
}  // namespace ferro

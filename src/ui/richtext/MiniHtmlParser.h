#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ferro {

/// Cuts markup into runs of text, each with the tags that are open around it. It knows no tag by name, and whatever is
/// not a complete tag is text, so nothing is an error. Its time is linear in the length of any input.
class MiniHtmlParser {
public:
    /// A tag that lies inside so many others is text, with all that it holds.
    static constexpr size_t kDeepestNesting = 32;

    struct Attr {
        std::string key;
        std::string value;  ///< As written, without the quotes.
    };

    struct Atom {
        std::string atom_name;
        std::vector<Attr> attr_list;
    };

    using AtomList = std::vector<std::shared_ptr<const Atom>>;

    struct Data {
        std::u16string data;  ///< Empty for a self-closing tag, which is then the last of the list.
        AtomList atom_list;   ///< The outermost first.
    };

    /// The result lasts until the next call.
    const std::vector<Data>& Parse(std::u16string_view text);
    /// Gives up the working memory. The last result stays.
    void Clear() { mPlaces = {}; }

private:
    /// What begins at one position of the text. An end of 0 means that there is no such thing.
    struct Place {
        size_t tagEnd = 0;      ///< Behind the complete tag that begins here.
        size_t contentEnd = 0;  ///< At the closing tag that ends a content which begins here.
        size_t closingEnd = 0;  ///< Behind that closing tag.
    };

    void FindTags(std::u16string_view text);

    std::vector<Place> mPlaces;
    std::vector<Data> mOutput;
};

}  // namespace ferro

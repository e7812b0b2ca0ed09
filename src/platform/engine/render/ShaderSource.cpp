/*
 * Turns the text of a shader file into levels, passes, settings and pieces of GLSL. The parser
 * goes through the text line by line: lines that start with "@" change its state or fill in the
 * result, and other lines are appended to the code of whatever part is current. Includes are read
 * in place with the same state, as if their text stood there. What is set before the first level
 * or pass becomes the default that later ones copy. Errors are thrown as DataError, with the line
 * added on the way out.
 */
#include "platform/engine/render/ShaderSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

using Words = std::span<const std::string_view>;
using Setting = ShaderSource::Setting;

// Counts all includes of one shader, not their depth. It also ends a file that includes itself:
// the 65th include throws.
constexpr int kMaxIncludes = 64;
// R, G, B and A as 1 + 2 + 4 + 8, the same bits that ReadColorMask gives for "RGBA".
constexpr int kAllChannels = 15;

// Each of these is in the order of its enumeration.
constexpr std::string_view kBlendFactors[] = {"Zero",
                                              "One",
                                              "DstColor",
                                              "SrcColor",
                                              "OneMinusDstColor",
                                              "SrcAlpha",
                                              "OneMinusSrcColor",
                                              "DstAlpha",
                                              "OneMinusDstAlpha",
                                              "SrcAlphaSaturate",
                                              "OneMinusSrcAlpha"};
constexpr std::string_view kComparisons[] = {"Never",   "Less",     "Equal",        "LessEqual",
                                             "Greater", "NotEqual", "GreaterEqual", "Always"};
constexpr std::string_view kCullModes[] = {"Off", "Front", "Back"};
constexpr std::string_view kStencilOperations[] = {"Keep", "Zero", "Replace", "Increment", "Decrement", "Invert"};
constexpr std::string_view kSwitch[] = {"Off", "On"};
constexpr std::string_view kPropertyTypes[] = {"float", "vector", "color", "texture"};
constexpr std::string_view kStandIns[] = {"white", "black", "gray", "clear", "normal"};

/// A directive whose words fill consecutive settings. An empty list of names stands for a whole number.
struct SettingDirective {
    std::string_view name;
    // Word n goes to the setting n places after this one, so the order of PassSetting has to match
    // the order of the words.
    PassSetting first;
    // The most is the size of the list below.
    size_t fewest;
    std::vector<Words> words;
};

// Blend takes up to four words and stencil two to five; settings whose words are left out keep the
// value they had.
const std::vector<SettingDirective>& SettingDirectives() {
    static const std::vector<SettingDirective> directives = {
        {"blend", PassSetting::SourceColor, 2, {kBlendFactors, kBlendFactors, kBlendFactors, kBlendFactors}},
        {"cull", PassSetting::Cull, 1, {kCullModes}},
        {"depthTest", PassSetting::DepthTest, 1, {kComparisons}},
        {"depthWrite", PassSetting::DepthWrite, 1, {kSwitch}},
        {"depthOffset", PassSetting::DepthSlope, 2, {Words(), Words()}},
        {"stencil",
         PassSetting::StencilReference,
         2,
         {Words(), kComparisons, kStencilOperations, kStencilOperations, kStencilOperations}},
    };
    return directives;
}

template <class T>
Setting Constant(T value) {
    return {static_cast<int>(value)};
}

// The starting point of mDefaultPass, and through it of every pass. The texture below is
// overwritten rather than blended until a blend directive says otherwise.
PassSettings<Setting> DefaultSettings() {
    PassSettings<Setting> settings;
    settings[PassSetting::SourceColor] = settings[PassSetting::SourceAlpha] = Constant(BlendFactor::One);
    settings[PassSetting::Cull] = Constant(CullMode::Back);
    settings[PassSetting::DepthTest] = Constant(Comparison::LessEqual);
    settings[PassSetting::DepthWrite] = Constant(true);
    settings[PassSetting::ColorMask] = Constant(kAllChannels);
    settings[PassSetting::StencilTest] = Constant(Comparison::Always);
    return settings;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words = Split(text, ' ');
    // Splitting at single spaces leaves an empty word between two in a row; without this, "a  b"
    // would count as three words.
    std::erase(words, "");
    return words;
}

void ExpectCount(Words words, size_t fewest, size_t most) {
    if (words.size() < fewest || words.size() > most) throw DataError("wrong number of words");
}

// The position in the list is the value of the enumeration: "LessEqual" among the comparisons
// gives 3. The match is case-sensitive.
int ReadChoice(std::string_view word, Words choices) {
    const auto found = std::ranges::find(choices, word);
    if (found == choices.end()) throw DataError(fmt::format("\"{}\" is none of {}", word, fmt::join(choices, ", ")));
    return static_cast<int>(found - choices.begin());
}

template <class T>
T ExpectNumber(std::optional<T> number, std::string_view word) {
    if (!number) throw DataError(fmt::format("\"{}\" is not a number", word));
    return *number;
}

int ReadInt(std::string_view word) {
    return ExpectNumber(ParseInt(word), word);
}

// A word in brackets names a property instead of giving a constant: "[_Cull]" yields the name
// "_Cull" beside a 0. The length test sends "[]" on to the ordinary reading, so that no empty name
// arises.
Setting ReadSetting(std::string_view word, Words choices) {
    if (word.size() > 2 && word.starts_with('[') && word.ends_with(']')) return {0, word.substr(1, word.size() - 2)};
    return {choices.empty() ? ReadInt(word) : ReadChoice(word, choices)};
}

int ReadColorMask(std::string_view word) {
    int mask = 0;
    // "None" loops over nothing and gives 0, while "RGB" gives 1 + 2 + 4 = 7. A repeated letter
    // changes nothing.
    for (const char letter : word == "None" ? std::string_view() : word) {
        const size_t channel = std::string_view("RGBA").find(letter);
        if (channel == std::string_view::npos) throw DataError("a mask is None or made of R, G, B and A");
        mask |= 1 << channel;
    }
    return mask;
}

ShaderSource::Property ReadProperty(Words words) {
    using Type = ShaderSource::PropertyType;
    // A name, a type and up to four values.
    ExpectCount(words, 2, 6);
    ShaderSource::Property property{words[0], static_cast<Type>(ReadChoice(words[1], kPropertyTypes))};
    const Words values = words.subspan(2);
    if (property.type == Type::Texture || property.type == Type::Float) ExpectCount(values, 0, 1);
    // Set before the values are read, so that components left out stay 1: "color 1 0 0" becomes
    // (1, 0, 0, 1), and a color without values is white.
    if (property.type == Type::Color) property.value = Vector4(1);
    for (int index = 0; const std::string_view word : values) {
        if (property.type == Type::Texture) {
            property.standIn = static_cast<ShaderSource::StandIn>(ReadChoice(word, kStandIns));
        } else {
            property.value[index++] = static_cast<float>(ExpectNumber(ParseDouble(word), word));
        }
    }
    return property;
}

// Good for one Parse, which moves the result out. mInPass and mStage say where the next directive
// or line of code belongs. The include reader is held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const ShaderSource::IncludeReader& readInclude) : mReadInclude(readInclude) {}

    ShaderSource Parse(std::string_view text) {
        ReadFile(text);
        // Only now, since an include or a later line may still supply what is required.
        Check();
        return std::move(mSource);
    }

private:
    enum class Stage { Both, Vertex, Fragment };

    // Include calls this again for nested files. Level, pass and stage carry over in both
    // directions, so an included file can open a pass that the including one continues.
    void ReadFile(std::string_view text) {
        // The compiler reports errors as "<file number>:<line>", and the shader's own file is number 0.
        const int fileNumber = mIncludeCount;
        // Whether the current run of code lines already has its #line. Directives reset it,
        // because they take up a line themselves and may switch to another piece of code or bring
        // in another file.
        bool numbered = false;
        for (int number = 1; const std::string_view line : Split(text, '\n')) {
            if (const std::string_view trimmed = Trim(line); trimmed.starts_with('@')) {
                try {
                    // Cuts off a trailing comment: in "@cull Off // both" the " //" is at 9, so 8
                    // characters from 1 on give "cull Off". Without a comment the count is huge
                    // and substr stops at the end.
                    ReadDirective(trimmed.substr(1, trimmed.find(" //") - 1));
                } catch (const DataError& error) {
                    // Errors in an include pass through here once for each file, so the message
                    // leads from the outer line to the inner one.
                    throw DataError(fmt::format("line {} ({}): {}", number, trimmed, error.what()));
                }
                numbered = false;
            } else {
                if (!std::exchange(numbered, true)) Code() += fmt::format("#line {} {}\n", number, fileNumber);
                Code().append(line).push_back('\n');
            }
            ++number;
        }
    }

    // Names of shaders, includes and passes take the whole rest of the line and may contain
    // spaces; the other directives work on single words. What is not known here is tried as a
    // directive of a pass.
    void ReadDirective(std::string_view line) {
        const std::string_view name = line.substr(0, line.find(' '));
        const std::string_view rest = Trim(line.substr(name.size()));
        const std::vector<std::string_view> words = SplitWords(rest);
        if (name == "shader") {
            mSource.name = rest;
        } else if (name == "include") {
            Include(rest);
        } else if (name == "property") {
            AddProperty(ReadProperty(words));
        } else if (name == "keywords") {
            AddKeywords(words);
        } else if (name == "level") {
            BeginLevel(ReadInt(rest));
        } else if (name == "queue") {
            // Before the first level this changes the default level, and so all levels that
            // follow.
            Level().queue = ReadInt(rest);
        } else if (name == "tag") {
            ExpectCount(words, 2, 2);
            Level().tags.emplace_back(words[0], words[1]);
        } else if (name == "pass") {
            BeginPass(rest);
        } else {
            ReadPassDirective(name, words);
        }
    }

    void ReadPassDirective(std::string_view name, Words words) {
        if (name == "vertex" || name == "fragment") {
            // Lets a shader with one pass do without "@pass". Once a pass is open, "@vertex" and
            // "@fragment" only switch the stage.
            if (!mInPass) BeginPass("");
            mStage = name == "vertex" ? Stage::Vertex : Stage::Fragment;
        } else if (name == "lightMode") {
            ExpectCount(words, 1, 1);
            Pass().lightMode = words[0];
        } else if (name == "colorMask") {
            ExpectCount(words, 1, 1);
            Pass().settings[PassSetting::ColorMask] = Constant(ReadColorMask(words[0]));
        } else {
            const auto directive = std::ranges::find(SettingDirectives(), name, &SettingDirective::name);
            if (directive == SettingDirectives().end()) throw DataError("unknown directive");
            ReadSettings(*directive, words);
        }
    }

    // Writes to the current pass, or to the default pass when none is open.
    void ReadSettings(const SettingDirective& directive, Words words) {
        ExpectCount(words, directive.fewest, directive.words.size());
        PassSettings<Setting>& settings = Pass().settings;
        for (size_t i = 0; i < words.size(); ++i) {
            settings.values[static_cast<size_t>(directive.first) + i] = ReadSetting(words[i], directive.words[i]);
        }
        // A blend with two words uses the same factors for alpha, replacing any that were
        // inherited from the defaults. The range above would let three words through, hence the
        // second count.
        if (directive.first == PassSetting::SourceColor && words.size() < directive.words.size()) {
            ExpectCount(words, 2, 2);
            settings[PassSetting::SourceAlpha] = settings[PassSetting::SourceColor];
            settings[PassSetting::DestinationAlpha] = settings[PassSetting::DestinationColor];
        }
    }

    void Include(std::string_view name) {
        // The count is also the number of the file about to be read: the first include is 1. It
        // never goes down, so file numbers stay unique within a shader.
        if (++mIncludeCount > kMaxIncludes) throw DataError("too many includes");
        const std::optional<std::string> text = mReadInclude(name);
        if (!text) throw DataError("no such file");
        // The text lives only until this returns, so the result must not keep views into it.
        ReadFile(*text);
    }

    /// A later declaration replaces an earlier one, so that a shader can change a default of what it includes.
    void AddProperty(const ShaderSource::Property& property) {
        // The replacement goes to the end of the list rather than into the old place.
        std::erase_if(mSource.properties, [&](const auto& earlier) { return earlier.id == property.id; });
        mSource.properties.push_back(property);
    }

    void AddKeywords(Words words) {
        for (const PropertyId keyword : words) {
            // The position in this list becomes the keyword's bit in a variant, so a keyword must
            // appear once, even if several files declare it.
            if (std::ranges::count(mSource.keywords, keyword) == 0) mSource.keywords.push_back(keyword);
        }
        // The bits have to fit into the 32-bit mask of a variant.
        if (mSource.keywords.size() > ShaderSource::kMaxKeywords) throw DataError("too many keywords");
    }

    // Levels stay in the order of the file, and the first that fits the maximum detail is used, so
    // the highest detail belongs first.
    void BeginLevel(int detail) {
        mSource.levels.push_back(mDefaultLevel);
        mSource.levels.back().detail = detail;
        // Until the next pass opens, settings go to the default pass again, where passes of later
        // levels inherit them too, and code goes to the part common to all passes.
        mInPass = false;
    }

    void BeginPass(std::string_view name) {
        // A shader without "@level" gets a single one with detail 0, which copies the queue and
        // tags given so far.
        if (mSource.levels.empty()) BeginLevel(0);
        // A copy, so settings of this pass do not reach the next one.
        mSource.levels.back().passes.push_back(mDefaultPass);
        mSource.levels.back().passes.back().name = name;
        mInPass = true;
        mStage = Stage::Both;
    }

    // The reference that this or Pass gives lasts only until another level or pass is added, as
    // the vectors may move their elements.
    ShaderSource::Level& Level() { return mSource.levels.empty() ? mDefaultLevel : mSource.levels.back(); }
    ShaderSource::Pass& Pass() { return mInPass ? mSource.levels.back().passes.back() : mDefaultPass; }

    std::string& Code() {
        if (!mInPass) return mSource.commonCode;
        // Code between "@pass" and the first stage is shared by both stages of that pass.
        if (mStage == Stage::Both) return Pass().commonCode;
        return mStage == Stage::Vertex ? Pass().vertexCode : Pass().fragmentCode;
    }

    // Later code relies on this: Shader::GetActiveLevel takes the last level without asking
    // whether there is one. Vertex code is not required.
    void Check() const {
        if (mSource.name.empty()) throw DataError("the @shader line is missing");
        if (mSource.levels.empty()) throw DataError("there is no pass");
        for (const ShaderSource::Level& level : mSource.levels) {
            if (level.passes.empty()) throw DataError(fmt::format("level {} has no pass", level.detail));
            for (const ShaderSource::Pass& pass : level.passes) {
                if (pass.fragmentCode.empty()) throw DataError("a pass has no @fragment code");
            }
        }
    }

    const ShaderSource::IncludeReader& mReadInclude;
    ShaderSource mSource;
    // Collects the queue and tags that come before the first level.
    ShaderSource::Level mDefaultLevel;
    ShaderSource::Pass mDefaultPass{.settings = DefaultSettings()};
    bool mInPass = false;
    Stage mStage = Stage::Both;
    int mIncludeCount = 0;
};

}  // namespace

ShaderSource ShaderSource::Parse(std::string_view text, const IncludeReader& readInclude) {
    return Parser(readInclude).Parse(text);
}

// The pointer leads into the list of properties and is valid as long as that does not change.
const ShaderSource::Property* ShaderSource::FindProperty(PropertyId id) const {
    const auto found = std::ranges::find(properties, id, &Property::id);
    return found == properties.end() ? nullptr : &*found;
}

// The first of several tags with the same name counts. Null means that there is no such tag, which
// differs from one with an empty value.
const std::string* ShaderSource::Level::FindTag(std::string_view tag) const {
    for (const auto& [name, value] : tags) {
        if (name == tag) return &value;
    }
    return nullptr;
}

}  // namespace ferro

#include "platform/engine/content/TextAsset.h"

#include "platform/engine/content/Importer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

const Importer kImporter({".txt", ".bytes"}, TextAsset::StaticType, [](SourceFile& file) -> AssetMaker {
    return [content = std::move(file.content)](ImportContext& context) mutable {
        context.Add(MakeAsset<TextAsset>(std::move(content)));
    };
});

}  // namespace

FERRO_DESCRIBE(TextAsset) {}

std::string_view TextAsset::GetText() const {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string_view text = AsText(mContent);
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

Ref<Asset> TextAsset::Clone() const {
    const Ref<TextAsset> copy = MakeAsset<TextAsset>(mContent);
    copy->SetName(GetName());
    return copy;
}

}  // namespace ferro

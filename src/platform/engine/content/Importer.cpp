#include "platform/engine/content/Importer.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// Filled before main and only read afterwards.
struct Registry {
    TextMap<const Importer*> byEnding;
};

}  // namespace

void ImportContext::LoadFields(Object& object, const Json& data) const {
    LoadContext context(mResolver);
    object.GetType().LoadFields(object, data, context);
}

Importer::Importer(std::initializer_list<std::string_view> endings, const TypeInfo& (*type)(), Decoder decode,
                   Yield yield)
    : mType(type), mDecode(decode), mYield(yield) {
    for (const std::string_view ending : endings) Immortal<Registry>().byEnding.emplace(ending, this);
}

std::pair<const Importer*, size_t> Importer::ForFile(std::string_view path) {
    const auto& byEnding = Immortal<Registry>().byEnding;
    for (size_t dot = path.find('.', path.rfind('/') + 1); dot != path.npos; dot = path.find('.', dot + 1)) {
        const auto found = byEnding.find(path.substr(dot));
        if (found != byEnding.end()) return {found->second, path.size() - dot};
    }
    return {nullptr, 0};
}

}  // namespace ferro

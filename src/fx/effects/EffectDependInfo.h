#pragma once

#include "platform/engine/base/Text.h"

namespace ferro {

/// Which bundles each effect bundle needs.
struct EffectDependInfo {
    TextMap<std::vector<std::string>> m_ResourcesInfo;

    /// From the text of "effect.json". Throws DataError.
    static EffectDependInfo Parse(std::string_view text);

    /// Each bundle comes after what it needs, and once for every way that leads to it. A cycle is logged and not
    /// followed.
    std::vector<std::string> GetAllDepenList(std::string_view bundleName) const;
};

}  // namespace ferro

#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/content/Bundle.h"

namespace ferro {

/// Paths with their contents, in stored order.
using TestFiles = std::vector<std::pair<std::string, std::string>>;

/// The content of a bundle file. `name` is what other bundles call it, unless the files bring their own bundle.json.
std::string MakeBundle(const TestFiles& files, std::string_view name = "test.ferro3d");

Ref<Bundle> OpenBundle(const TestFiles& files, std::string_view name = "test.ferro3d");

}  // namespace ferro

#pragma once

#include "platform/engine/content/Bundle.h"
#include "update/store/ResLoadInfo.h"

// Opens a bundle where the resource service has found it, as a file or in a database, enciphered or not.
namespace ferro {

Ref<Bundle> OpenStoredBundle(ResLoadInfo& info);
std::shared_ptr<BundleRequest> OpenStoredBundleAsync(ResLoadInfo& info);

}  // namespace ferro

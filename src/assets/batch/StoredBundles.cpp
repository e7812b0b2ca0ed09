#include "assets/batch/StoredBundles.h"

#include <stdexcept>

#include "core/DataEncrypt.h"
#include "core/TextEncrypt.h"
#include "platform/engine/base/Files.h"

namespace ferro {
namespace {

Bytes TakeData(ResLoadInfo& info) {
    Bytes* data = info.GetData();
    return data ? std::move(*data) : Bytes();
}

Bytes Deciphered(Bytes content) {
    DataEncrypt::LoadEncryptBufferFromMemory(content);
    return content;
}

/// Runs on the loading worker, so that a large file holds up no frame.
Bytes ReadDeciphered(const std::string& path) {
    Bytes plain;
    if (DataEncrypt::LoadEncryptBufferByPath(path, plain)) return plain;
    std::optional<Bytes> content = ReadFile(path);
    if (!content) throw std::runtime_error(path + " cannot be read");
    return std::move(*content);
}

}  // namespace

Ref<Bundle> OpenStoredBundle(ResLoadInfo& info) {
    if (info.CanLoadWithPath()) return DataEncrypt::LoadBundleFromEncryptFile(info.GetPathForLoadfromfile());
    return Bundle::FromMemory(Deciphered(TakeData(info)), info.GetName());
}

std::shared_ptr<BundleRequest> OpenStoredBundleAsync(ResLoadInfo& info) {
    if (!info.CanLoadWithPath()) {
        return Bundle::FromMemoryAsync([content = TakeData(info)]() mutable { return Deciphered(std::move(content)); },
                                       info.GetName());
    }
    const std::string& path = info.GetPathForLoadfromfile();
    if (!TextEncrypt::Enabled) return Bundle::FromFileAsync(path);
    return Bundle::FromMemoryAsync([path] { return ReadDeciphered(path); }, path);
}

}  // namespace ferro

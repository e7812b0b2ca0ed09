#include "assets/batch/StoredBundles.h"

#include "core/DataEncrypt.h"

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

}  // namespace

Ref<Bundle> OpenStoredBundle(ResLoadInfo& info) {
    if (info.CanLoadWithPath()) return DataEncrypt::LoadBundleFromEncryptFile(info.GetPathForLoadfromfile());
    return Bundle::FromMemory(Deciphered(TakeData(info)));
}

std::shared_ptr<BundleRequest> OpenStoredBundleAsync(ResLoadInfo& info) {
    if (info.CanLoadWithPath()) return DataEncrypt::LoadBundleFromEncryptFileAsync(info.GetPathForLoadfromfile());
    return Bundle::FromMemoryAsync([content = TakeData(info)]() mutable { return Deciphered(std::move(content)); });
}

}  // namespace ferro

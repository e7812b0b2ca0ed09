#include "platform/engine/content/AssetRequest.h"

#include "platform/engine/content/AssetStore.h"
#include "platform/engine/content/BackgroundLoading.h"

namespace ferro {
namespace {

/// A failure waits in the result, to be reported by the import like any other.
AssetMaker DecodeForLater(const BundleFiles& files, size_t file) {
    try {
        return files.Decode(file);
    } catch (const std::exception& failure) {
        return [reason = std::string(failure.what())](ImportContext&) { throw DataError(reason); };
    }
}

}  // namespace

std::shared_ptr<AssetRequest> AssetRequest::Start(std::shared_ptr<AssetStore> store, std::vector<size_t> files,
                                                  std::function<Assets(AssetStore&)> collect) {
    auto request = std::make_shared<AssetRequest>();
    request->mStore = store;
    request->mCollect = std::move(collect);

    // The request holds assets, so only the main thread may own it.
    BackgroundLoading::Run([weak = std::weak_ptr(request), source = store->GetFiles(), files = std::move(files)] {
        AssetStore::Decoded decoded;
        for (const size_t file : files) {
            if (!weak.expired()) decoded.emplace_back(file, DecodeForLater(*source, file));
        }
        return [weak, decoded = std::move(decoded)] {
            const std::shared_ptr<AssetRequest> self = weak.lock();
            if (!self) return;
            const std::shared_ptr<AssetStore> target = std::exchange(self->mStore, nullptr);
            target->WithDecoded(decoded, [&] { self->mAssets = self->mCollect(*target); });
        };
    });
    return request;
}

}  // namespace ferro

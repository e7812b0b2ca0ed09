#pragma once

#include "assets/batch/WWWLoaderBatch.h"

namespace ferro {

/// A batch of one bundle, which most users need and no more.
struct SingleBundle {
    enum class Delivery : bool { Queued, Immediate };

    /// `resName` is relative to the bundle folder. `onComplete` runs whether or not the load succeeded, and must see to
    /// it that the batch is released.
    static void Load(std::string batchName, std::string_view resName, AssetPRI priority, Delivery delivery,
                     WWWLoaderBatch::BatchComplete onComplete);

    static const WWWLoader& LoaderOf(Handle<WWWLoaderBatch> batch) { return *batch->dependentLoaderQueue().front(); }
};

}  // namespace ferro

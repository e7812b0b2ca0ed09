#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ferro {

/// The download of the files that a scene needs and the installation lacks. It goes on when it is dropped.
class SceneDownload {
public:
    /// Null, and no call, when nothing is out of date. Otherwise `onEnd` is called in a later frame, once every file
    /// has arrived or finally failed.
    static std::shared_ptr<const SceneDownload> Start(const std::vector<std::string>& files,
                                                      std::function<void(bool allArrived)> onEnd);

    /// In bytes; a file counts when it has arrived.
    float GetSceneResDownloadedSize() const { return static_cast<float>(mArrivedSize); }
    float GetSceneResTotalSize() const { return static_cast<float>(mTotalSize); }
    /// Bytes a second since the start.
    float GetSceneResDownloadSpeed() const;

private:
    int64_t mTotalSize = 0;
    int64_t mArrivedSize = 0;
    size_t mPending = 0;
    bool mAllArrived = true;
    float mStartTime = 0;
};

}  // namespace ferro

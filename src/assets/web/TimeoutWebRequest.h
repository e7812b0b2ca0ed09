#pragma once

#include "core/ObjectPool.h"
#include "platform/engine/base/Time.h"
#include "platform/io/Http.h"

namespace ferro {

/// A web request and how long to wait for it, in seconds of real time.
class TimeoutWebRequest final : public PooledRecord {
public:
    std::unique_ptr<HttpOperation> AsyncOperation;
    /// As of the last IsDone.
    bool IsTimeout = false;

    /// Abandons the request that it had.
    void Init(std::unique_ptr<HttpOperation> asyncOper, int timeout) {
        AsyncOperation = std::move(asyncOper);
        mBeginTime = Time::GetRealTimeAsDouble();
        SetTimeout(timeout);
    }

    int GetTimeout() const { return mTimeout; }
    /// It still counts from Init.
    void SetTimeout(int timeout) {
        IsTimeout = false;
        mTimeout = timeout;
    }

    /// Whether the request has ended or its time is up.
    bool IsDone() {
        const bool ended = AsyncOperation->IsDone();
        IsTimeout = !ended && Time::GetRealTimeAsDouble() - mBeginTime >= mTimeout;
        return ended || IsTimeout;
    }

    void Reset() override {
        AsyncOperation.reset();
        IsTimeout = false;
    }

private:
    double mBeginTime = 0;
    int mTimeout = 0;
};

}  // namespace ferro

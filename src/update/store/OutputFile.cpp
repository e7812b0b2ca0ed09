#include "update/store/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/BLog.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// The disk works on each stretch of this size while the next arrives, which leaves little for Sync to wait for.
constexpr int64_t kWriteBackStep = 4 << 20;
/// What has arrived is made durable on another thread in stretches of this size, for the same reason: on many disks
/// only that makes the data leave the device's cache.
constexpr int64_t kFlushStep = 16 << 20;

}  // namespace

bool StaysInWritableArea(std::string_view resourcePath) {
    int depth = 0;
    for (const std::string_view step : Split(resourcePath, '/')) {
        if (step == "..") {
            if (--depth < 0) return false;
        } else if (!step.empty() && step != ".") {
            ++depth;
        }
    }
    return depth > 0 && resourcePath.find('\0') == std::string_view::npos;
}

OutputFile::OutputFile(std::string path) : mPath(std::move(path)) {
    std::filesystem::create_directories(std::filesystem::path(mPath).parent_path());
    mDescriptor = open(mPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (mDescriptor < 0) Fail();
    mLength = mHandedToDisk = mFlushedUpTo = lseek(mDescriptor, 0, SEEK_END);
}

OutputFile::~OutputFile() {
    if (mFlush.valid()) mFlush.wait();
    close(mDescriptor);
}

void OutputFile::Append(ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(mDescriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) Fail();
        mLength += written;
        bytes = bytes.subspan(written);
    }
    if (mLength - mHandedToDisk >= kWriteBackStep) {
        sync_file_range(mDescriptor, mHandedToDisk, mLength - mHandedToDisk, SYNC_FILE_RANGE_WRITE);
        mHandedToDisk = mLength;
    }
    if (mLength - mFlushedUpTo >= kFlushStep) FlushInBackground();
}

void OutputFile::FlushInBackground() {
    if (mFlush.valid()) {
        if (mFlush.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        TakeFlushResult();
    }
    try {
        mFlush = std::async(std::launch::async,
                            [descriptor = mDescriptor] { return fdatasync(descriptor) == 0 ? 0 : errno; });
        mFlushedUpTo = mLength;
    } catch (const std::system_error&) {
        // Without a thread, Sync does all of it.
    }
}

void OutputFile::TakeFlushResult() {
    // The system may report a failure to write back only once, to whichever call comes first.
    if (const int error = mFlush.get(); error != 0) {
        errno = error;
        Fail();
    }
}

void OutputFile::Clear() {
    if (mLength > 0 && ftruncate(mDescriptor, 0) != 0) Fail();
    mLength = mHandedToDisk = mFlushedUpTo = 0;
}

void OutputFile::Sync() {
    if (mFlush.valid()) TakeFlushResult();
    if (fdatasync(mDescriptor) != 0) Fail();
}

void OutputFile::Fail() const {
    throw std::system_error(errno, std::generic_category(), "cannot write " + mPath);
}

StagedFile::StagedFile(std::string path) : mPath(std::move(path)), mStagePath(mPath + ".incoming"), mFile(mStagePath) {
    mFile.Clear();
}

StagedFile::~StagedFile() {
    if (!mStagePath.empty()) unlink(mStagePath.c_str());
}

void StagedFile::Commit() {
    mFile.Sync();
    std::filesystem::rename(mStagePath, mPath);
    mStagePath.clear();
}

bool StagedFile::Write(const std::string& path, ByteView content) {
    try {
        StagedFile file(path);
        file.Append(content);
        file.Commit();
        return true;
    } catch (const std::system_error& failure) {
        BLog::LogError("WriteFile error   file[{0}]   error[{1}]", path, failure.what());
        return false;
    }
}

}  // namespace ferro

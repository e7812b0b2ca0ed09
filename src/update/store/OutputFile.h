#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Whether a path that came from a server or a pack names something inside the writable area.
bool StaysInWritableArea(std::string_view resourcePath);

/// A file that is written at its end, unbuffered, so that what was appended outlives the process.
/// Every failure throws std::system_error.
class OutputFile {
public:
    /// Keeps what the file holds; creates it and its folders when they are missing.
    explicit OutputFile(std::string path);
    OutputFile(const OutputFile&) = delete;
    ~OutputFile();

    int64_t GetLength() const { return mLength; }
    void Append(ByteView bytes);
    void Clear();
    /// Returns when the content would also outlive a loss of power. Only then may the file be recorded.
    void Sync();

private:
    void FlushInBackground();
    void TakeFlushResult();
    [[noreturn]] void Fail() const;

    std::string mPath;
    int mDescriptor = -1;
    int64_t mLength = 0;
    int64_t mHandedToDisk = 0;
    int64_t mFlushedUpTo = 0;
    /// The errno of a flush under way.
    std::future<int> mFlush;
};

/// The next content of a file. It grows beside the file, and Commit puts it in its place in one step; without that
/// the file stays as it was. The name beside is always the same, so what a killed process leaves behind goes with the
/// next attempt. Every failure throws std::system_error.
class StagedFile {
public:
    explicit StagedFile(std::string path);
    ~StagedFile();

    void Append(ByteView bytes) { mFile.Append(bytes); }
    void Commit();

    /// The whole of it at once. False, with the reason logged, after a failure.
    static bool Write(const std::string& path, ByteView content);

private:
    std::string mPath;
    std::string mStagePath;
    OutputFile mFile;
};

}  // namespace ferro

#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

struct HttpRequestResult;

/// Takes the log's errors: it keeps the first few of the scripts' for the error window, and reports each distinct one
/// to the operator. Main thread only, except for AlertWindow and the log switches.
class StatHelper final : public FerroBehaviour {
    FERRO_OBJECT(StatHelper, FerroBehaviour);

public:
    static inline bool m_upload_lua_error = false;

    /// Made on first use, on an object that outlives scene changes.
    static StatHelper& Instance();

    /// Makes this the logger's error hook and debug switch.
    static void ListenToLog();
    /// From another thread than the main one it takes effect at the start of the next frame.
    static void AlertWindow(const std::string& type, const std::string& content, bool isUpload);
    /// Errors that begin alike are uploaded once in a run.
    void upLoadError(const std::string& type, const std::string& content) { Upload(type, content); }

    static void SetNeedShowErrorWindow(bool flag);
    static bool NeedShowErrorWindow();
    /// Empty when none is waiting.
    static std::string GetFirstErrorInfo();
    static void RemoveFirstErrorInfo();

    bool GetOpenLogDebug() const { return mOpenLogDebug; }
    static bool GetOpenLogModelDebug() { return mOpenLogModelDebug; }
    static bool GetOpenLogEffectDebug() { return mOpenLogEffectDebug; }
    static void SetOpenLogDebug(bool enable);
    static void SetOpenLogModelDebug(bool enable);
    static void SetOpenLogEffectDebug(bool enable);
    /// While this is set, no effects are created.
    static bool GetHideAllEffect() { return mHideAllEffect; }
    static void SetHideAllEffect(bool hide) { mHideAllEffect = hide; }

    /// For a profiler that this build does not have.
    void BeginSample(std::string_view /*name*/) {}
    void EndSample() {}
    /// Samples of ProfileRecordToFile.
    void ProfileRTFBeginSample(std::string_view name);
    void ProfileRTFEndSample();

private:
    static void Upload(const std::string& type, const std::string& content);
    static void AsyncHttpResponse(const HttpRequestResult& result);

    static inline bool mErrorPrint = false;
    static inline bool mHideAllEffect = false;
    static inline std::atomic<bool> mOpenLogDebug = false;
    static inline std::atomic<bool> mOpenLogModelDebug = false;
    static inline std::atomic<bool> mOpenLogEffectDebug = false;
};

}  // namespace ferro

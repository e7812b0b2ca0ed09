#pragma once

#include <string_view>

#include "platform/binding/LuaValue.h"

namespace ferro {

/// Passes on what the host's voice recorder reports. A malformed report is ignored. Main thread only.
class SoundRecorder {
public:
    static SoundRecorder& GetInstance();

    /// Takes "word@code"; the handler gets whether the word is not "error", the word and the code.
    void nativeOnRecordFinish(std::string_view s_result) const;
    void nativeOnVolumeChanged(std::string_view s_volume) const;

    LuaFunction m_record_finish_handler;
    LuaFunction m_volume_change_handler;
};

}  // namespace ferro

/*
 * Splits the voice recorder's text reports into typed values and hands them to the handlers that
 * the scripts have set.
 */
#include "shell/bridge/SoundRecorder.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {

SoundRecorder& SoundRecorder::GetInstance() {
    return Immortal<SoundRecorder>();
}

void SoundRecorder::nativeOnRecordFinish(std::string_view s_result) const {
    const std::vector<std::string_view> pieces = Split(s_result, '@');
    // "error@3" calls the handler with false, "error" and 3. Without an "@" there is no second
    // piece, hence no code and no call.
    const std::optional<int> code = pieces.size() > 1 ? ParseInt(pieces[1]) : std::nullopt;
    if (code) m_record_finish_handler(pieces[0] != "error", pieces[0], *code);
}

void SoundRecorder::nativeOnVolumeChanged(std::string_view s_volume) const {
    if (const std::optional<int> volume = ParseInt(s_volume)) m_volume_change_handler(*volume);
}

}  // namespace ferro

/*
 * Opens OpenAL once, on the default sound card or else on a loopback device, and renders the
 * loopback's sound on request. The functions share one Device, whose context tells whether sound
 * can be used. With a sound card OpenAL mixes by itself and Mix does nothing; with the loopback,
 * sound moves on only as Mix is called, and what it renders goes out through the Mixed signal.
 */
#include "platform/engine/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <utility>
#include <vector>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr int kChannels = 2;

struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool tried = false;
    bool drivenByFrames = false;
    double framesOwed = 0;
    std::vector<float> mix;
    Signal<std::span<const float>> mixed;

    // On failure Close leaves both pointers null, so Open can go on to try the loopback device.
    bool Start(ALCdevice* opened, const ALCint* attributes) {
        device = opened;
        context = device ? alcCreateContext(device, attributes) : nullptr;
        if (context && alcMakeContextCurrent(context)) return true;
        Close();
        return false;
    }

    void Open() {
        tried = true;
        if (Application::Options.headless || !Start(alcOpenDevice(nullptr), nullptr)) {
            if (!Application::Options.headless) EngineLog::Warning("There is no audio device; the game runs silently");
            constexpr ALCint kFormat[] = {ALC_FORMAT_CHANNELS_SOFT,
                                          ALC_STEREO_SOFT,
                                          ALC_FORMAT_TYPE_SOFT,
                                          ALC_FLOAT_SOFT,
                                          ALC_FREQUENCY,
                                          AudioDevice::kFrequency,
                                          0};
            // The format has to match `mix`: floats, kChannels to a frame.
            drivenByFrames = Start(alcLoopbackOpenDeviceSOFT(nullptr), kFormat);
            if (!drivenByFrames) return EngineLog::Error("The sound mixer did not start");
        }
        // Sources work out their own fall-off, since it also applies to sounds that are only partly positional.
        alDistanceModel(AL_NONE);
        SetPaused(Application::IsPaused());
        Application::PauseChanged().SubscribeForever([this](bool paused) { SetPaused(paused); });
        Application::Stopped().SubscribeForever([this] { Close(); });
    }

    void SetPaused(bool paused) const {
        if (!context || drivenByFrames) return;
        paused ? alcDevicePauseSOFT(device) : alcDeviceResumeSOFT(device);
    }

    void Close() {
        // A context should not be current when it is destroyed, and a device cannot be closed
        // while it has one, hence the order. The exchanges make IsOpen false and let a second call
        // do nothing.
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(std::exchange(context, nullptr));
        }
        if (device) alcCloseDevice(std::exchange(device, nullptr));
        drivenByFrames = false;
    }
};

}  // namespace

Signal<std::span<const float>>& AudioDevice::Mixed() {
    return Immortal<Device>().mixed;
}

bool AudioDevice::EnsureOpen() {
    if (!Immortal<Device>().tried) Immortal<Device>().Open();
    return IsOpen();
}

bool AudioDevice::IsOpen() {
    return Immortal<Device>().context != nullptr;
}

bool AudioDevice::IsDrivenByFrames() {
    return Immortal<Device>().drivenByFrames;
}

void AudioDevice::Mix(double seconds) {
    Device& state = Immortal<Device>();
    if (!state.drivenByFrames) return;
    // The part of a frame that is left over is carried to the next call, or the sound would fall
    // behind the clock. Calls of 0.01001 s owe 480.48 frames each: the first two render 480, the
    // third 481, with 0.44 left.
    state.framesOwed += seconds * kFrequency;
    const int frames = FloorToInt(state.framesOwed);
    state.framesOwed -= frames;
    if (frames <= 0) return;
    state.mix.resize(static_cast<size_t>(frames) * kChannels);
    alcRenderSamplesSOFT(state.device, state.mix.data(), frames);
    // Listeners get a view of `mix`, which the next call overwrites.
    state.mixed.Emit(state.mix);
}

}  // namespace ferro

/*
 * Plays sound through OpenAL sources, either one whole shared buffer or a stream cut into
 * quarter-second chunks that wait in a queue. Update drives a voice: it applies changed settings,
 * refills the queue and starts the source when it is not playing. A source name of 0 means that
 * OpenAL gave none; the voice then counts as ended, and Update and Pause do nothing.
 */
#include "platform/engine/audio/Voice.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/base/EngineLog.h"

namespace ferro {
namespace {

/// Two seconds are decoded ahead, so that music carries on through a frame that loads a scene.
constexpr int kChunksPerSecond = 4;
constexpr size_t kChunksAhead = 8;

}  // namespace

SoundBuffer::SoundBuffer() {
    alGenBuffers(1, &mName);
}

SoundBuffer::~SoundBuffer() {
    if (AudioDevice::IsOpen()) alDeleteBuffers(1, &mName);
}

void SoundBuffer::Fill(std::span<const int16_t> samples, SoundFormat format, bool toMono) {
    // Declared out here because `samples` may point into it until alBufferData has copied them.
    std::vector<int16_t> mono;
    if (toMono && format.channels == 2) {
        mono.resize(samples.size() / 2);
        // The sum is an int, so two samples of 30000 make 60000 and then 30000, without overflow.
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = static_cast<int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
        samples = mono;
        format.channels = 1;
    }
    alBufferData(mName, format.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), format.frequency);
}

Voice::Voice() {
    alGenSources(1, &mName);
    if (mName == 0) EngineLog::Warning("Too many sounds play at once; one is left out");
    if (mName != 0) alSourcei(mName, AL_SOURCE_RELATIVE, AL_TRUE);
}

Voice::Voice(std::shared_ptr<const SoundBuffer> whole) : Voice() {
    mWhole = std::move(whole);
    if (mName != 0) alSourcei(mName, AL_BUFFER, static_cast<ALint>(mWhole->GetName()));
}

Voice::Voice(std::shared_ptr<SampleStream> stream, bool toMono) : Voice() {
    mStream = std::move(stream);
    mToMono = toMono;
}

Voice::~Voice() {
    // Runs before the members are destroyed, so the source lets go of its buffers first; OpenAL
    // deletes no buffer that a source still uses.
    if (mName != 0 && AudioDevice::IsOpen()) alDeleteSources(1, &mName);
}

void Voice::Update(const VoiceSettings& settings) {
    if (HasEnded()) return;
    // The initial gain of -1 differs from what an AudioSource asks for, so the first Update
    // applies the settings. This goes before Refill, as ReadChunk looks at mSettings.loop.
    if (settings != mSettings) Apply(settings);
    if (mStream) Refill();
    const int state = Query(AL_SOURCE_STATE);
    // A stream that has run dry stops as if it were over, and goes on with what Refill has queued.
    const bool hasMore = mStream ? !mQueued.empty() : state != AL_STOPPED;
    if (state != AL_PLAYING && hasMore) alSourcePlay(mName);
}

void Voice::Pause() {
    if (!HasEnded()) alSourcePause(mName);
}

bool Voice::HasEnded() const {
    if (mName == 0 || !AudioDevice::IsOpen()) return true;
    if (!mStream) return Query(AL_SOURCE_STATE) == AL_STOPPED;
    // The end of the stream is decoded well before it is heard, so the queue has to play out too.
    return mStreamEnded && (mQueued.empty() || Query(AL_SOURCE_STATE) == AL_STOPPED);
}

void Voice::Apply(const VoiceSettings& settings) {
    mSettings = settings;
    alSourcef(mName, AL_GAIN, settings.gain);
    alSourcef(mName, AL_PITCH, settings.pitch);
    // The mixer's listener looks along -z.
    alSource3f(mName, AL_POSITION, settings.direction.x, settings.direction.y, -settings.direction.z);
    // A stream loops by rewinding in ReadChunk; looping the source would repeat the queued chunks.
    if (!mStream) alSourcei(mName, AL_LOOPING, settings.loop);
}

void Voice::Refill() {
    for (int played = Query(AL_BUFFERS_PROCESSED); played > 0; --played) {
        ALuint name = 0;
        alSourceUnqueueBuffers(mName, 1, &name);
        mPlayed.push_back(std::move(mQueued.front()));
        mQueued.erase(mQueued.begin());
    }
    // A stream may play for as long as the game runs, so its buffers go round.
    while (mQueued.size() < kChunksAhead && ReadChunk()) {
        // At most kChunksAhead buffers are ever made. One is filled again only after it was
        // unqueued, as OpenAL refuses new data for a buffer in use.
        if (mPlayed.empty()) mPlayed.push_back(std::make_unique<SoundBuffer>());
        SoundBuffer& buffer = *mQueued.emplace_back(std::move(mPlayed.back()));
        mPlayed.pop_back();
        buffer.Fill(mChunk, mStream->GetFormat(), mToMono);
        const ALuint name = buffer.GetName();
        alSourceQueueBuffers(mName, 1, &name);
    }
}

bool Voice::ReadChunk() {
    const SoundFormat format = mStream->GetFormat();
    mChunk.resize(static_cast<size_t>(std::max(format.frequency / kChunksPerSecond, 1) * format.channels));
    size_t filled = 0;
    bool justRewound = false;
    while (filled < mChunk.size()) {
        const size_t count = mStream->Read(std::span(mChunk).subspan(filled));
        filled += count;
        // A second empty read right after a rewind means that the stream holds nothing, and going
        // on would never end. A looping sound shorter than a chunk is repeated until the chunk is
        // full.
        if (count == 0 && (!mSettings.loop || justRewound)) break;
        justRewound = count == 0;
        if (justRewound) mStream->Rewind();
    }
    mStreamEnded = filled < mChunk.size();
    mChunk.resize(filled);
    // A last, shorter chunk is still queued; an empty one ends the filling.
    return filled > 0;
}

int Voice::Query(int parameter) const {
    ALint value = 0;
    alGetSourcei(mName, parameter, &value);
    return value;
}

}  // namespace ferro

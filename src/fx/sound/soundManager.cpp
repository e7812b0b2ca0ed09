/*
 * Turns a name into a playing sound. A call builds a Request with its source and volume; an effect
 * found decoded in the cache plays at once, and otherwise GetClip loads the bundle and
 * SoundCompleted plays the clip when it arrives. The batches of streamed clips are kept in
 * mWWWLoaderCacheList until SubWWWLoaderBatchCache lets them go, under the requested name for
 * effects and the clip's name for music. Music has one main source and some temporary ones, which
 * step in while the main source holds a clip that is still decoding.
 */
#include "fx/sound/soundManager.h"

#include "core/BLog.h"
#include "core/Paths.h"
#include "fx/sound/Audio3D.h"
#include "fx/sound/SoundBundle.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

bool IsOn(Handle<AudioSource> source) {
    return source && source->IsActiveAndEnabled();
}

bool IsIn(const Ref<AudioClip>& clip, AudioLoadState state) {
    return clip && clip->GetLoadState() == state;
}

bool Holds(Handle<AudioSource> source, std::string_view clipName) {
    return source && source->GetClip() && source->GetClip()->GetName() == clipName;
}

}  // namespace

namespace {

using Shared = Renewable<soundManager, std::unique_ptr<soundManager>>;

}  // namespace

soundManager& soundManager::GetInstance() {
    return Shared::Get([] { return std::make_unique<soundManager>(); });
}

soundManager::soundManager() : mRoot(GameObject::Create("Sound")) {
    mRoot->AddComponent<AudioListener>();
    mRoot->KeepAcrossScenes();
    mBackgroundSource = AddMusicSource("BackgroundMusic");
    const Handle<GameObject> effects = GameObject::Create("NormalSound", mRoot->GetTransform());
    for (Handle<AudioSource>& source : mNormalSourceList) source = effects->AddComponent<AudioSource>();
    while (mTempBGMusicList.size() < mTempBGMusicCount) CreateTempAudioSource();
}

soundManager::~soundManager() {
    if (mRoot) DestroyImmediate(*mRoot);
}

// Both ends count as volumes, so 0 is silence and not the default. A value such as -1, and also
// NaN, fails the test and gives the volume set for the kind.
float soundManager::GetVolume(float volume, SoundType type) const {
    if (volume >= 0 && volume <= 1) return volume;
    return type == SoundType::SOUND_BG ? mMusicVolume : mSoundVolume;
}

// Sources are reused, so each setting is written again. The caller has made sure that the source
// exists.
void soundManager::Play(const Ref<AudioClip>& clip, const Request& request) {
    AudioSource& source = *request.source;
    source.SetClip(clip);
    source.SetLoop(request.loop);
    source.SetVolume(request.volume);
    source.SetPitch(request.speed);
    source.Play();
}

void soundManager::GetClip(Request request) {
    // If the load fails or the bundle is known as broken, the callback does not run and the
    // request ends here. Otherwise the batch is released unless SoundCompleted has stored it.
    LoadSoundBundle("GetClip:", Paths::sound_path, request.name, [self = Handle(this), request](auto batch) {
        if (!self || !self->SoundCompleted(batch, request)) WWWLoaderBatch::Release(batch);
    });
}

bool soundManager::SoundCompleted(Handle<WWWLoaderBatch> batch, Request request) {
    const Ref<AudioClip> clip = LoadSoundClip(*batch, request.name);
    // The source is checked again because it may have been destroyed while the bundle was loading.
    if (!clip || !request.source) {
        clip ? BLog::LogWarning("Audio Source param is null")
             : BLog::LogWarning("load clip:{0} is null !", request.name);
        return false;
    }
    const bool isMusic = request.type == SoundType::SOUND_BG;
    // Bundles do not arrive in the order in which they were asked for.
    if (isMusic && request.name != mCurBgMusicName) return false;
    // The main source still holds the clip that was decoding when this music was asked for, and
    // that clip is only dropped once it is decoded. So the new clip goes to a temporary source,
    // even if the decoding has finished by now.
    if (isMusic && mBackgroundHeldUp) {
        request.source->Stop();
        request.source = GetTempAudioSource(clip->GetName());
    }
    Play(clip, request);
    // Music is later let go by the name of the clip that a source holds.
    if (isMusic) return AddWWWLoaderBatchCache(clip->GetName(), batch, *clip);
    // Two requests for one effect can both be loading. The second still plays, but its name is
    // already cached, so try_emplace fails and its batch is released.
    return mSoundCacheList.try_emplace(request.name, clip).second && AddWWWLoaderBatchCache(request.name, batch, *clip);
}

bool soundManager::AddWWWLoaderBatchCache(const std::string& name, Handle<WWWLoaderBatch> batch,
                                          const AudioClip& clip) {
    // A streamed clip is read while it plays, so its bundle has to stay. For other clips, and for
    // a name that already has a batch, the answer is false and the caller releases the new one.
    return clip.GetLoadType() == AudioLoadType::Streaming && mWWWLoaderCacheList.try_emplace(name, batch).second;
}

void soundManager::SubWWWLoaderBatchCache(const std::string& name) {
    // Without an entry nothing happens, so callers need not know whether the clip was streamed.
    if (const auto entry = mWWWLoaderCacheList.extract(name)) WWWLoaderBatch::Release(entry.mapped());
}

void soundManager::ClearSoundCache() {
    UnLoadSoundCache();
    UnLoadMusic();
    ClearTempBGMusicSource();
}

// Effects

void soundManager::PlaySound(std::string name, bool loop, float volume, int sourceIndex, std::optional<float> speed) {
    if (name.empty()) {
        return BLog::LogWarning("[Key-Path] In soundManager.PlaySound the param audioname shouldn't be empty or null");
    }
    const Request request{name,
                          SoundType::SOUND_NORMAL,
                          loop,
                          getSource(sourceIndex),
                          GetVolume(volume, SoundType::SOUND_NORMAL),
                          speed.value_or(1)};
    if (!request.source) {
        return BLog::LogWarning("[Key-Path] In soundManager.PlaySound can't get a valid source, audioname = {0}", name);
    }
    // A decoded clip plays at once. One still decoding is not queued: the call ends with a
    // warning. One that failed is marked, so that the GetClip below does not open its bundle
    // again. In any remaining state the clip is dropped and loaded afresh.
    if (const auto cached = mSoundCacheList.find(name); cached != mSoundCacheList.end()) {
        if (IsIn(cached->second, AudioLoadState::Loaded)) return Play(cached->second, request);
        if (IsIn(cached->second, AudioLoadState::Loading)) {
            return BLog::LogWarning(
                "[Key-Path] In soundManager.PlaySound the clip state is still loading, audioname = {0}, can't play in "
                "cache.",
                name);
        }
        if (IsIn(cached->second, AudioLoadState::Failed)) MarkSoundBroken(Paths::sound_path, name);
        // The old entry has to go first, or try_emplace in SoundCompleted would keep it and turn
        // the new clip away.
        mSoundCacheList.erase(cached);
        SubWWWLoaderBatchCache(name);
    }
    GetClip(request);
}

Handle<AudioSource> soundManager::getSource(int sourceIndex) const {
    // The cast turns a negative index into a huge one, so a single comparison checks both ends: 3
    // gives that source even if it is busy, while -1 and 10 go on to the search.
    if (static_cast<size_t>(sourceIndex) < mNormalSourceCount) return mNormalSourceList[sourceIndex];
    const auto idle =
        std::ranges::find_if(mNormalSourceList, [](auto source) { return IsOn(source) && !source->IsPlaying(); });
    // None when each of the ten sources is playing or switched off; PlaySound then gives up with a
    // warning.
    return idle == mNormalSourceList.end() ? nullptr : *idle;
}

void soundManager::StopSound(int sourceIndex) {
    if (static_cast<size_t>(sourceIndex) >= mNormalSourceCount || !mNormalSourceList[sourceIndex]->IsPlaying()) return;
    mNormalSourceList[sourceIndex]->Stop();
    mNormalSourceList[sourceIndex]->SetClip({});
}

bool soundManager::IsSoundPlaying(std::string_view name) const {
    return std::ranges::any_of(mNormalSourceList,
                               [&](auto source) { return Holds(source, name) && source->IsPlaying(); });
}

void soundManager::SetSoundVolume(float volume) {
    mSoundVolume = volume;
    // This also overrides the volume an effect was started with: one playing at 0.3 goes to the
    // new value.
    for (const Handle<AudioSource> source : mNormalSourceList) source->SetVolume(volume);
}

void soundManager::SwitchSound(bool on) {
    for (const Handle<AudioSource> source : mNormalSourceList) {
        source->SetEnabled(on);
        // Clips are dropped in both directions, so switching on does not bring back old effects.
        // While the sources are off, the search in getSource finds none.
        source->SetClip({});
    }
}

void soundManager::UnLoadSoundCache() {
    std::erase_if(mSoundCacheList, [this](const auto& entry) {
        // A clip that is still decoding stays together with its batch, and a later call can remove
        // it.
        const bool goes = entry.second && !IsIn(entry.second, AudioLoadState::Loading);
        if (goes) SubWWWLoaderBatchCache(entry.first);
        return goes;
    });
}

// Music

void soundManager::PlayBGMusic(std::string name, bool loop, float volume) {
    if (name.empty()) {
        return BLog::LogWarning(
            "[Key-Path] In soundManager.PlayBGMusic the param audioname shouldn't be empty or null");
    }
    AudioSource& source = *mBackgroundSource;
    // Asking for the music that is already there does not restart it, and the call's loop and
    // volume are not applied.
    if (Holds(source, name) && IsIn(source.GetClip(), AudioLoadState::Loaded)) {
        if (!source.IsPlaying()) source.Play();
        return;
    }
    // Suppose A is still decoding on the main source when B is asked for: A stays,
    // mBackgroundHeldUp is set and B will play on a temporary source. If C is asked for once both
    // are decoded, UnLoadMusic drops A and resets the flag, ClearTempBGMusicSource drops B, and C
    // gets the main source.
    UnLoadMusic();
    if (IsIn(source.GetClip(), AudioLoadState::Loading)) {
        mBackgroundHeldUp = true;
        source.Stop();
    }
    ClearTempBGMusicSource();
    // Set before GetClip, because SoundCompleted compares it with the arriving request, and set
    // even while the source is off, so that SwitchMusic can start this music later.
    mCurBgMusicName = name;
    if (IsOn(source)) GetClip({name, SoundType::SOUND_BG, loop, source, GetVolume(volume, SoundType::SOUND_BG)});
}

void soundManager::PlayBGMusicClip(Ref<AudioClip> clip, bool loop, float volume) {
    const Ref<AudioClip> replaced = mBackgroundSource->GetClip();
    // When the same clip is passed again its batch has to stay, since the clip may be streamed
    // from it.
    if (replaced && replaced != clip) SubWWWLoaderBatchCache(replaced->GetName());
    if (!clip) return mBackgroundSource->SetClip({});
    // Also makes SoundCompleted turn away music of another name that is still loading.
    mCurBgMusicName = clip->GetName();
    Play(clip, {mCurBgMusicName, SoundType::SOUND_BG, loop, mBackgroundSource, GetVolume(volume, SoundType::SOUND_BG)});
}

void soundManager::PauseBGMusic() {
    if (!IsOn(mBackgroundSource) || !mBackgroundSource->IsPlaying()) return;
    mBackgroundSource->Pause();
    isBgMusicPause = true;
}

void soundManager::StopBGMusic() {
    if (IsOn(mBackgroundSource) && mBackgroundSource->IsPlaying()) mBackgroundSource->Stop();
}

void soundManager::ResumeBGMusic() {
    if (!IsOn(mBackgroundSource)) return;
    // The pause flag is read only if there is a clip, and is cleared as it is read. Without a
    // pause the music is asked for by name, which changes nothing if it is already loaded and
    // playing on the main source.
    mBackgroundSource->GetClip() && std::exchange(isBgMusicPause, false) ? mBackgroundSource->Play() : ReplayMusic();
}

void soundManager::ReplayMusic() {
    if (!mCurBgMusicName.empty()) PlayBGMusic(mCurBgMusicName, true, mMusicVolume);
}

void soundManager::SetBGMusicVolume(float volume) {
    mMusicVolume = volume;
    mBackgroundSource->SetVolume(volume);
}

void soundManager::SwitchMusic(bool on) {
    // Has to come before ReplayMusic, because PlayBGMusic loads nothing for a source that is off.
    mBackgroundSource->SetEnabled(on);
    if (on) return ReplayMusic();
    if (const Ref<AudioClip>& clip = mBackgroundSource->GetClip()) SubWWWLoaderBatchCache(clip->GetName());
    // The name in mCurBgMusicName stays, which is how switching on finds the music again.
    mBackgroundSource->SetClip({});
}

// Each music source gets an object of its own, so ClearTempBGMusicSource can destroy one without
// touching the others.
Handle<AudioSource> soundManager::AddMusicSource(std::string name) {
    const auto source = GameObject::Create(std::move(name), mRoot->GetTransform())->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetVolume(mMusicVolume);
    return source;
}

Handle<AudioSource> soundManager::CreateTempAudioSource() {
    return mTempBGMusicList.emplace_back(AddMusicSource("TempBGMusic" + std::to_string(mTempBGMusicList.size())));
}

// Prefers a source that already holds this clip, so that the same music does not play on two of
// them, then an empty one. The list grows only when neither is found.
Handle<AudioSource> soundManager::GetTempAudioSource(std::string_view clipName) {
    for (const Handle<AudioSource> source : mTempBGMusicList) {
        if (Holds(source, clipName)) return source;
    }
    for (const Handle<AudioSource> source : mTempBGMusicList) {
        if (source && !source->GetClip()) return source;
    }
    const Handle<AudioSource> added = CreateTempAudioSource();
    BLog::LogWarning("[Key-Path] Create Temp AudioSource For Background Music,Temp Count={0}", mTempBGMusicList.size());
    return added;
}

bool soundManager::DropLoadedMusic(Handle<AudioSource> source) {
    if (!source || !IsIn(source->GetClip(), AudioLoadState::Loaded)) return false;
    // The batch is found by the clip's name, so it is released before the source lets go of the
    // clip.
    SubWWWLoaderBatchCache(source->GetClip()->GetName());
    source->SetClip({});
    return true;
}

void soundManager::UnLoadMusic() {
    // The flag falls only when the clip in the way has been decoded and dropped; until then new
    // music keeps going to temporary sources.
    if (DropLoadedMusic(mBackgroundSource)) mBackgroundHeldUp = false;
}

void soundManager::ClearTempBGMusicSource() {
    size_t dropped = 0;
    // Walks over a copy, because the loop erases from the list.
    for (const Handle<AudioSource> source : std::vector(mTempBGMusicList)) {
        // Only sources that gave up a clip are counted. With four loaded ones, the first two are
        // emptied and kept for reuse, and the other two are destroyed. A source whose clip is
        // still decoding is stopped and left for a later call.
        if (DropLoadedMusic(source) && ++dropped > mTempBGMusicCount) {
            std::erase(mTempBGMusicList, source);
            Destroy(source->GetGameObject());
        } else if (source && IsIn(source->GetClip(), AudioLoadState::Loading)) {
            source->Stop();
            BLog::LogWarning("[Key-Path] Temp AudioSource For Background Music Clip State Is Loading,Clip Name={0}",
                             source->GetClip()->GetName());
        }
    }
}

// Positional sounds

void soundManager::Play3DSound(std::string name, Vector3 position, float maxDistance, float minDistance,
                               std::optional<float> interval) {
    if (name.empty()) {
        return BLog::LogWarning(
            "[Key-Path] In soundManager.Play3DSound the param audioname shouldn't be empty or null");
    }
    // This root is not kept across scenes as "Sound" is, so its handle can become empty and a new
    // root is made for the next sound.
    if (!mAudio3DRoot) mAudio3DRoot = GameObject::Create("Sound3dRoot");
    const Handle<GameObject> object = GameObject::Create(name, mAudio3DRoot->GetTransform());
    object->GetTransform().SetLocalPosition(position);
    object->AddComponent<Audio3D>()->Init(std::move(name), maxDistance, minDistance, interval.value_or(0));
}

void soundManager::CleanAll3DSound() {
    if (!mAudio3DRoot) return;
    // The root stays for later sounds. If a bundle arrives for an Audio3D that is gone, the
    // callback in Init releases it.
    for (const Transform* child : mAudio3DRoot->GetTransform().GetChildren()) Destroy(child->GetGameObject());
}

}  // namespace ferro

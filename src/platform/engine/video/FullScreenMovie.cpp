/*
 * Plays a video over the whole screen on a game object of its own, with a camera, a player and an
 * audio source. Play builds the object and starts the player; once the player is prepared, Show
 * gives the camera a quad with the video's texture. From then on OnLateFrame watches for the end
 * or a cancel and destroys the object, which takes all its parts along.
 */
#include "platform/engine/video/FullScreenMovie.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/video/VideoPlayer.h"

namespace ferro {
namespace {

// The current movie's object, kept so that the next Play can remove it.
Handle<GameObject> gPlaying;

// For a 1920 by 1080 picture on a 2400 by 1080 screen, room is (1.25, 1). Fit takes the smaller
// factor and stays at 1920 by 1080, with bars at the sides; Crop takes the larger and gives 2400
// by 1350, which runs over at the top and bottom.
Vector2 ShownSize(Vector2 picture, Vector2 screen, MovieScaling scaling) {
    const Vector2 room = screen / picture;
    switch (scaling) {
        case MovieScaling::Original: return picture;
        case MovieScaling::Crop: return picture * std::max(room.x, room.y);
        case MovieScaling::Stretch: return screen;
        default: return picture * std::min(room.x, room.y);
    }
}

}  // namespace

FERRO_DESCRIBE(FullScreenMovie) {}

void FullScreenMovie::Play(std::string path, Color background, MovieControl control, MovieScaling scaling) {
    Destroy(gPlaying);
    gPlaying = GameObject::Create("FullScreenMovie");
    gPlaying->KeepAcrossScenes();

    Camera& camera = *gPlaying->AddComponent<Camera>();
    camera.depth = std::numeric_limits<float>::max();
    camera.backgroundColor = background;
    // No layer of the scene is drawn, so the camera shows its background and what Show adds.
    camera.cullingMask = 0;
    camera.orthographic = true;

    FullScreenMovie& movie = *gPlaying->AddComponent<FullScreenMovie>();
    VideoPlayer& player = *(movie.mPlayer = gPlaying->AddComponent<VideoPlayer>());
    movie.mControl = control;
    movie.mScaling = scaling;
    // Subscribed before SetPath and Play, so that no event is missed. The Failed listener holds
    // its own copy of the path, since the original is moved into the player below.
    movie.mListeners = {player.Prepared.Subscribe([&movie](VideoPlayer&) { movie.Show(); }),
                        player.Failed.Subscribe([path](VideoPlayer& failed, const std::string& reason) {
                            EngineLog::Error("Cannot play the movie {}: {}", path, reason);
                            Destroy(failed.GetGameObject());
                        })};
    player.SetAudioSource(gPlaying->AddComponent<AudioSource>());
    player.SetPath(std::move(path));
    player.Play();
}

void FullScreenMovie::Show() {
    mShown = true;
    const Ref<Texture> picture = mPlayer->GetTexture();
    const Ref<Material> material = MakeAsset<Material>(Shader::Find("Engine/Opaque"));
    material->SetMainTexture(picture);

    const Vector2 screen(Screen::GetWidth(), Screen::GetHeight());
    const Vector2 size = ShownSize(Vector2(picture->GetWidth(), picture->GetHeight()), screen, mScaling);
    const auto commands = std::make_shared<CommandBuffer>("Movie");
    commands->DrawMesh(Mesh::CreateQuad(), ComposeMatrix(kForward, {}, Vector3(size, 1)), material);

    Camera& camera = *GetComponent<Camera>();
    // Half the screen's height makes one unit one pixel, which fits the quad's size in pixels.
    // Both are taken once, when the movie appears.
    camera.orthographicSize = screen.y / 2;
    camera.AddCommandBuffer(commands);
}

// Full and Minimal act alike here: Escape ends the movie, touches do not.
bool FullScreenMovie::IsCancelled() const {
    if (mControl == MovieControl::Hidden) return false;
    const auto begins = [](const Touch& touch) { return touch.phase == TouchPhase::Began; };
    return Input::WasKeyReleased(KeyCode::Escape) ||
           (mControl == MovieControl::CancelOnInput && std::ranges::any_of(Input::GetTouches(), begins));
}

void FullScreenMovie::OnLateFrame() {
    // Before Show has run, neither the player's state nor input ends the movie; a failure to open
    // is left to the Failed listener.
    if (mShown && (!mPlayer || !mPlayer->IsPlaying() || IsCancelled())) Destroy(GetGameObject());
}

}  // namespace ferro

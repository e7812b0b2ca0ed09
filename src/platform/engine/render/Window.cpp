#include "platform/engine/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <string_view>

#include "platform/engine/base/Application.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/FrameLoop.h"

#ifdef __SANITIZE_ADDRESS__
// The leak checker guesses where the thread-local memory of a loaded driver lies, and now and then crashes on its
// guess.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

#ifdef __SANITIZE_THREAD__
// Libraries that work on threads of their own and keep them in step in ways that the thread checker does not follow:
// the software driver, whose own locks, made in one draw and dropped in a later one, it reports as races; and the
// sound server's client, which the sound library starts as it looks for devices, even for the mixer without one. Only
// races, and only where such a library is on one of the stacks that a report shows: a race among the program's own
// threads is still reported, but not one in which such a library takes part, as where the driver reads memory for a
// draw while another thread writes it.
// A program that needs more, as the test programs do, gives its own list, which takes the place of this one.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nrace:libpulse\n";
}
#endif

namespace ferro {
namespace {

constexpr const char* kTitle = "Ferro";
constexpr float kDefaultDpi = 96;
// SDL's drivers that make a window nobody sees.
constexpr std::string_view kUnseenDrivers[] = {"offscreen", "dummy"};
// How long the end of a frame waits for the one before it to be drawn; far beyond any frame that plays.
constexpr GLuint64 kFrameWaitNanoseconds = 10'000'000'000;

SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
bool gUnavailable = false;
int gSwapInterval = -1;
GLsync gLastFrame = nullptr;

bool IsShown() {
    return gWindow && !Application::Options.headless;
}

bool IsUnseen(std::string_view driver) {
    return std::ranges::any_of(kUnseenDrivers, [&](std::string_view unseen) { return unseen == driver; });
}

/// Whether SDL_VIDEODRIVER, as the user set it, names the driver; SDL reads the names without regard to case.
bool IsAskedFor(std::string_view driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    for (std::string_view rest = asked ? asked : ""; !rest.empty();) {
        const size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view name = rest.substr(0, comma);
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) return true;
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return false;
}

/// Without --headless a window nobody sees is a failure, unless the user chose such a driver.
bool CanBeShown() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (Application::Options.headless || !driver || !IsUnseen(driver) || IsAskedFor(driver)) return true;
    SDL_SetError("there is no display to show it on; --headless draws without one");
    return false;
}

bool CreateWindowAndContext() {
    const bool headless = Application::Options.headless;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !CanBeShown()) return false;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    // Held for good: the last window would otherwise unload a driver that cannot clean up after itself.
    if (SDL_GL_LoadLibrary(nullptr) != 0) return false;
    gWindow = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::GetWidth(),
                               Screen::GetHeight(),
                               SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE));
    if (gWindow) gContext = SDL_GL_CreateContext(gWindow);
    return gContext != nullptr;
}

// A driver that draws on threads of its own queues whatever it is given, and nothing but a swap makes it catch up:
// headless, its queue would grow by a frame each frame. So each frame waits for the one before it, while its own is
// being drawn.
void EndFrame() {
    if (!gContext) return;
    const GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (const GLsync before = std::exchange(gLastFrame, frame)) {
        glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        glDeleteSync(before);
    }
}

void Close() {
    if (gLastFrame) glDeleteSync(std::exchange(gLastFrame, nullptr));
    if (gContext) SDL_GL_DeleteContext(std::exchange(gContext, nullptr));
    if (gWindow) SDL_DestroyWindow(std::exchange(gWindow, nullptr));
    gUnavailable = true;
}

}  // namespace

bool Window::Open() {
    if (gContext || gUnavailable) return IsOpen();
    if (!CreateWindowAndContext()) {
        EngineLog::Error("Cannot open a window with OpenGL ES 3.0: {}", SDL_GetError());
        Close();
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    FrameLoop::At(Phase::Present).SubscribeForever(EndFrame);
    Application::Stopped().SubscribeForever(Close);
    return true;
}

bool Window::IsOpen() {
    return gContext != nullptr;
}

void Window::OnResized(int width, int height) {
    Screen::Resize(width, height);
}

Vector2 Window::ToScreenPoint(Vector2 windowPoint) {
    const Vector2 screenSize(Screen::GetWidth(), Screen::GetHeight());
    int width = Screen::GetWidth(), height = Screen::GetHeight();
    if (IsShown()) SDL_GetWindowSize(gWindow, &width, &height);
    const Vector2 windowSize(std::max(width, 1), std::max(height, 1));
    return Vector2(windowPoint.x, windowSize.y - windowPoint.y) * (screenSize / windowSize);
}

void Window::Resize(int width, int height) {
    if (IsShown()) SDL_SetWindowSize(gWindow, width, height);
}

float Window::GetDpi() {
    float dpi = 0;
    const bool known = IsShown() && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(gWindow), &dpi, nullptr, nullptr) == 0;
    return known && dpi > 0 ? dpi : kDefaultDpi;
}

void Window::Show(unsigned framebuffer, int width, int height) {
    if (!IsShown()) return;
    if (const int interval = std::max(QualitySettings::VerticalSyncCount, 0); interval != gSwapInterval) {
        SDL_GL_SetSwapInterval(gSwapInterval = interval);
    }
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(gWindow, &windowWidth, &windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(gWindow);
}

}  // namespace ferro

// The browser build's entry: the whole game on the page's canvas. The page (shell.html, pre.js)
// takes the data lock and loads the lasting file system before this runs; main builds the game
// through its one owner and hands the frame loop to requestAnimationFrame, which the browser
// stops while the tab is hidden (the world is paused then, and its store flushed and synced).

#include "platform/web/PageProbe.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebVideoBackend.h"

#include "platform/gl/GlRenderer.h"

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/draw/RenderList.h"
#include "engine/ui/Screen.h"
#include "engine/video/VideoSystem.h"
#include "engine/scene/World.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

EM_JS(void, facadia_show_notice, (const char* text), { Module.facadiaNotice(UTF8ToString(text)); });
EM_JS(void, facadia_first_frame, (), { Module.facadiaFirstFrame(); });
EM_JS(char*, facadia_page_origin, (), { return stringToNewUTF8(location.origin + "/"); });
// A whole number from the page's query (?name=N), or `fallback`.
EM_JS(int, facadia_query_number, (const char* name, int fallback), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    const number = value === null ? NaN : Number(value);
    return Number.isInteger(number) && number >= 0 && number < 1e6 ? number : fallback;
});

namespace facadia::web {
namespace {

constexpr const char* kCanvas = "#canvas";

class Page {
public:
    bool Start();

private:
    static EM_BOOL Frame(double, void* user) { return static_cast<Page*>(user)->Step() ? EM_TRUE : EM_FALSE; }
    static EM_BOOL Resized(int, const EmscriptenUiEvent*, void* user) {
        static_cast<Page*>(user)->_resized = true;
        return EM_FALSE;
    }
    static EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        static_cast<Page*>(user)->SetHidden(e->hidden != 0);
        return EM_FALSE;
    }

public:
    /// Flushes the store and syncs it to lasting storage (the page is being left).
    void Save();
    /// The game as the page sees it (PageProbe), as JSON; "{}" when the game did not start.
    std::string Probe(const char* path) const { return _game ? _probe.Read(_game->World(), path) : "{}"; }

private:
    bool Step();
    void StartAskedLevel();
    void UpdateSize();
    void SetHidden(bool hidden);

    std::unique_ptr<Manager::Game> _game;
    std::unique_ptr<gl::GlRenderer> _renderer;
    std::unique_ptr<WebInput> _input;
    PageProbe _probe;
    engine::RenderList _list;
    std::vector<engine::InputEvent> _events;
    glm::ivec2 _pixels{0};
    bool _resized = true;
    bool _hidden = false;
    bool _redrawAll = true;
    bool _firstFrame = true;
    // ?play=N[&group=G] in the page's address: that level starts once the main screen is up (the
    // developers' and the benchmark's knob, as facadia-window's --play --level).
    int _playLevel = 0;
    int _playGroup = -1;
    engine::Ticks _mainScreenSince = -1;
};

bool Page::Start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The partial redraws need what was drawn to stay in the canvas's buffer between frames.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        facadia_show_notice("This browser cannot draw the game: it has no WebGL 2.");
        return false;
    }
    emscripten_webgl_make_context_current(context);

    InstallWebServices();
    UpdateSize();
    Manager::GameOptions options;
    options.dataDirectory = kDataRoot;
    // The page's own server serves the tuning document and the clips beside the game.
    char* origin = facadia_page_origin();
    options.configBaseAddress = origin;
    std::free(origin);
    options.realTimeClock = true;
    options.quitOnSignals = false;
    options.screenWidth = _pixels.x;
    options.screenHeight = _pixels.y;
    options.logLevel = engine::LogLevel::Warning;
    _playLevel = facadia_query_number("play", 0);
    _playGroup = facadia_query_number("group", -1);
    options.steps.push_back({"Video", std::string(Manager::Game::kWorld),
                             [](Manager::Game& g) {
                                 engine::VideoSystem::Install(g.World(), std::make_shared<WebVideoBackend>());
                             },
                             nullptr});
    try {
        _game = std::make_unique<Manager::Game>(std::move(options));
    } catch (const Manager::DataDirectoryInUse&) {
        facadia_show_notice("Facadia is already running in another tab of this browser. Play on there, or close it "
                            "and reload this page.");
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error("facadia: the game could not start: {}", e.what());
        facadia_show_notice((std::string("The game could not start: ") + e.what()).c_str());
        return false;
    }

    _renderer = std::make_unique<gl::GlRenderer>();
    std::string error;
    if (!_renderer->Init(error)) {
        engine::Log::Error("facadia: the renderer could not start: {}", error);
        facadia_show_notice("This browser cannot draw the game.");
        return false;
    }
    _input = std::make_unique<WebInput>(kCanvas);
    engine::World& world = _game->World();
    engine::AudioSystem::Install(world, std::make_shared<WebAudioBackend>());
    engine::InputSystem::Ensure(world);

    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Resized);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, VisibilityChanged);
    // pagehide is the last event a closing tab is sure to get (beforeunload is not, on phones).
    EM_ASM({ window.addEventListener("pagehide", () => Module._facadia_leaving()); });
    emscripten_request_animation_frame_loop(Frame, this);
    return true;
}

void Page::StartAskedLevel() {
    if (_playLevel <= 0) return;
    // Three seconds of the main screen first, as the render benchmark waits: the tuning's answer
    // reloads the preview, which would put a level started earlier away.
    engine::World& world = _game->World();
    if (!engine::TestInput::Drawn(world, "Canvas/Main/Play")) {
        _mainScreenSince = -1;
        return;
    }
    if (_mainScreenSince < 0) _mainScreenSince = world.Clock().now;
    if (world.Clock().now - _mainScreenSince < engine::SecondsToTicks(3.0)) return;
    // As the play control does: the level loaded, then the controller's request.
    if (_playGroup >= 0) Config::GlobalConfig::SetLevelGroup(_playGroup);
    if (auto* manager = Manager::GameManager::instance) manager->Init(_playLevel, false);
    if (auto* controller = Manager::ApplicationManager::instance) controller->StartLevelRequest();
    _playLevel = 0;
}

void Page::UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
    const int height = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
    _resized = false;
    if (width == _pixels.x && height == _pixels.y) return;
    _pixels = {width, height};
    emscripten_set_canvas_element_size(kCanvas, width, height);
    if (_input) _input->SetCanvasSize({static_cast<float>(cssWidth), static_cast<float>(cssHeight)}, glm::vec2(_pixels));
    engine::Screen::SetSize(width, height);
    _redrawAll = true;  // a new size clears the canvas
}

void Page::SetHidden(bool hidden) {
    if (hidden == _hidden) return;
    _hidden = hidden;
    _game->World().Pause(hidden);
    if (hidden) Save();
    _redrawAll = true;
}

void Page::Save() {
    if (!_game) return;  // a tab that did not get the data writes nothing
    // A pause saves through the game's own path; this covers a tab closed without one.
    if (engine::Prefs::IsOpen()) engine::Prefs::Save();
    SyncDataRoot();
}

bool Page::Step() {
    const double started = emscripten_get_now();
    engine::World& world = _game->World();
    if (world.QuitRequested()) return false;
    if (_resized) UpdateSize();
    if (_hidden) return true;
    _events.clear();
    auto& input = engine::InputSystem::Ensure(world);
    _input->Poll(_events);
    _input->Tick(_events, input.SwipeThreshold());
    for (const engine::InputEvent& event : _events) input.Queue(event);
    StartAskedLevel();
    world.Step();
    _list.Collect(world.GetScene(), glm::vec2(_pixels));
    // The canvas keeps its last frame (preserveDrawingBuffer), so its buffer is one frame old.
    _renderer->Draw(_list, _pixels, _redrawAll ? 0 : 1);
    _redrawAll = false;
    _probe.Observe(emscripten_get_now() - started);
    if (_firstFrame) {
        _firstFrame = false;
        facadia_first_frame();
    }
    return true;
}

}  // namespace
}  // namespace facadia::web

namespace {
// The page lives on after main returns: the frame loop and the event callbacks run the game.
facadia::web::Page g_page;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void facadia_leaving() { g_page.Save(); }

/// The game as the page sees it (PageProbe), as JSON; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* facadia_probe(const char* path) {
    static std::string answer;
    answer = g_page.Probe(path);
    return answer.c_str();
}

int main() {
    if (!g_page.Start()) return 1;
    emscripten_exit_with_live_runtime();
}

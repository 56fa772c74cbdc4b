/*
 * Gathers figures about the running game frame by frame and gives them out as JSON when asked.
 * Observe has to run once a frame: it fills a ring of frame times, counts slides and adds up the
 * time spent sliding and on the win. Read changes none of that; it joins these figures with the
 * live state of the game manager, the screen and, when a path is given, one widget. Both work
 * without a game manager, so they may be called before the game has made one.
 */
#include "platform/web/PageProbe.h"

#include "platform/web/WebServices.h"

#include "game/config/Stats.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/GameState.h"

#include "engine/drive/TestInput.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Swipe.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <emscripten/heap.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace facadia::web {

void PageProbe::Observe(double frameMs) {
    // A ring: the count runs on and its remainder picks the slot, so with 120 slots frame 120
    // overwrites the time of frame 0.
    _frameMs[static_cast<std::size_t>(_frames++ % kFrames)] = frameMs;
    const Manager::GameManager* gm = Manager::GameManager::instance;
    const bool moving = gm != nullptr && gm->SpongeMoving();
    // Counts only the change from resting to moving, so a slide that lasts 20 frames adds one and
    // not 20.
    if (moving && !_moving) ++_slides;
    _moving = moving;
    if (moving) {
        // These sums are never reset: the slide and win means cover the whole run, unlike the
        // ring's recent frames.
        _slideMs += frameMs;
        ++_slideFrames;
    }
    if (gm != nullptr && gm->state == Manager::GameState::Win) {
        _winMs += frameMs;
        ++_winFrames;
    }
}

std::string PageProbe::Read(engine::World& world, std::string_view path) const {
    nlohmann::json out;
    const Manager::GameManager* gm = Manager::GameManager::instance;
    out["slides"] = _slides;
    // Until the ring has filled, only its first slots hold times: after 30 frames the mean is
    // taken over 30 and not over 120 with zeros among them.
    const long long counted = std::min<long long>(_frames, kFrames);
    double sum = 0.0;
    for (long long i = 0; i < counted; ++i) sum += _frameMs[static_cast<std::size_t>(i)];
    out["frameMs"] = counted > 0 ? sum / static_cast<double>(counted) : 0.0;
    out["slideFrameMs"] = _slideFrames > 0 ? _slideMs / static_cast<double>(_slideFrames) : 0.0;
    out["winFrameMs"] = _winFrames > 0 ? _winMs / static_cast<double>(_winFrames) : 0.0;
    out["winFrames"] = _winFrames;
    out["heapBytes"] = static_cast<double>(emscripten_get_heap_size());
    // Without a game manager the page reads an empty state, side -1 and not moving, so the keys
    // are there in either case.
    out["state"] = gm ? Manager::GameStateName(gm->state) : "";
    out["side"] = gm ? gm->CurrentSideIndex() : -1;
    out["moving"] = gm ? gm->SpongeMoving() : false;
    out["gems"] = Config::Stats::Instance().gemCount;
    out["durable"] = SavesDurable();
    out["screen"] = {engine::Screen::width(), engine::Screen::height()};
    // One quick swipe as the game draws it for its threshold: how far along its direction each of
    // its points lies (down, the drag's start, the lift).
    const auto stroke = engine::Swipe::Stroke({0.0f, 0.0f}, {1.0f, 0.0f}, engine::InputSystem::SwipeThresholdOf(world));
    // The stroke starts at the origin and runs along x, so each point's x is its distance along
    // the swipe.
    out["swipe"] = {stroke[0].x, stroke[1].x, stroke[2].x};
    if (!path.empty()) {
        nlohmann::json widget;
        const engine::GameObject* object = world.GetScene().Find(path);
        widget["exists"] = object != nullptr;
        widget["drawn"] = object != nullptr && engine::TestInput::Drawn(world, *object);
        if (object != nullptr)
            if (const auto* text = object->GetComponent<engine::Text>()) widget["text"] = text->text;
        std::string why;
        if (const auto at = engine::TestInput::Reach(world, path, &why)) {
            // Turns the engine's bottom-up y into the page's top-down one: on a screen 720 high, y
            // 100 becomes 620.
            widget["reach"] = {at->x, static_cast<float>(engine::Screen::height()) - at->y};
        } else {
            // A widget that can't be pressed carries the reason in place of a position, so a
            // failing test can say what was in the way.
            widget["why"] = why;
        }
        out["widget"] = std::move(widget);
    }
    return out.dump();
}

}  // namespace facadia::web

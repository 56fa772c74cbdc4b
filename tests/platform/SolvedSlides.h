#pragma once
// Level 1's walls played in the window as a player with arrow keys would: the solver's slides
// of each wall, one key whenever the sponge has come to rest on the wall in play.

#include "platform/sdl/Window.h"

#include "game/puzzle/GameManager.h"
#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace facadia::test {

class SolvedSlides {
public:
    /// The slides of every wall of level `path` ("Levels_0/0001"); empty with `why` when the
    /// level cannot be read or a wall has no solution.
    static std::vector<std::string> Of(const std::string& path, std::string& why) {
        const auto asset = engine::Resources::Load<engine::TextAsset>(path);
        if (!asset) return why = "no level " + path, std::vector<std::string>{};
        const auto level = FacadiaEditor::Scripts::LevelAsset::Parse(asset->Text(), path);
        if (!level) return why = "level " + path + " does not parse", std::vector<std::string>{};
        std::vector<std::string> slides;
        for (const auto& side : level->sides) {
            const Building::Solution solution = Building::Solver(Building::Wall::FromSide(side)).Solve();
            if (!solution.Solved()) return why = solution.why, std::vector<std::string>{};
            slides.push_back(solution.moves);
        }
        return slides;
    }

    explicit SolvedSlides(std::vector<std::string> slides) : _slides(std::move(slides)) {}

    /// Called once a frame while the walls are played: enters the next slide's key when the
    /// sponge rests on the wall in play; true once every wall's slides have been entered.
    bool Frame(sdl::WindowSession& s, const Manager::GameManager& gm) {
        if (_wall >= _slides.size()) return true;
        if (gm.SpongeMoving()) _sliding = false;
        // A wall's last slide taken, its keys are done: the building turns (or the level is won)
        // on its own time, and the next wall's keys wait for it below.
        if (_slide == _slides[_wall].size() && !_sliding) {
            ++_wall;
            _slide = 0;
            return _wall >= _slides.size();
        }
        // The key's drag takes a few frames before the slide starts.
        const bool ready = gm.state == Manager::GameState::Playing && gm.CurrentSideIndex() == static_cast<int>(_wall) &&
                           !gm.SpongeMoving() && !_sliding && (_keyAt < 0 || s.Frame() - _keyAt > 10);
        if (!ready) return false;
        const char dir = _slides[_wall][_slide++];
        const SDL_Keycode key = dir == 'U' ? SDLK_UP : dir == 'D' ? SDLK_DOWN : dir == 'L' ? SDLK_LEFT : SDLK_RIGHT;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        s.Push(e);
        _sliding = true;
        _keyAt = s.Frame();
        return false;
    }
    /// The wall in play, the number of its slides entered so far, and how many it has.
    std::size_t Wall() const { return _wall; }
    std::size_t Entered() const { return _slide; }
    std::size_t SlidesOf(std::size_t wall) const { return _slides[wall].size(); }
    /// The frame of the last key entered (-1: none yet).
    std::int64_t LastKeyAt() const { return _keyAt; }

private:
    std::vector<std::string> _slides;
    std::size_t _wall = 0, _slide = 0;
    bool _sliding = false;
    std::int64_t _keyAt = -1;
};

}  // namespace facadia::test

/*
 * Prints the wall in play when its picture has changed. OnFrame compares the game with the level,
 * mode, wall and paint count it last drew, and Lines builds the text from the game manager's
 * current state. The remembered line count tells how far to move the cursor up when a picture
 * replaces the one before.
 */
#include "WallShow.h"

#include "game/puzzle/GameManager.h"

#include <fmt/format.h>

namespace facadia::app {

WallShow::WallShow(std::FILE* out, WallPicture::Colour colour, bool inPlace)
    : _out(out), _colour(colour), _inPlace(inPlace) {}

std::vector<std::string> WallShow::Lines(WallPicture::Colour colour) {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm || gm->state == Manager::GameState::NotPlaying || !gm->CurrentLevel()) return {};
    // While the building turns, the sponge still stands where the last wall ended: the next wall
    // is drawn once it is playable, from its start.
    if (gm->state == Manager::GameState::CameraMoving) return {};
    const Manager::BuildingSide* side = gm->CurrentSide();
    if (!side || !gm->sponge) return {};
    int paintable = 0, painted = 0;
    WallPicture::Count(*side, paintable, painted);
    const glm::vec4 paint = gm->coloredMaterial ? gm->coloredMaterial->Color() : glm::vec4(0.3f, 0.6f, 0.9f, 1.0f);
    // The wall index counts from 0, so index 1 is shown as wall 2.
    std::vector<std::string> lines{fmt::format("{} {}, wall {} of 4 ({} x {}): {} of {} painted{}",
                                               Manager::GameManager::currentLevelIsChallenging ? "challenge" : "level",
                                               Manager::GameManager::_currentLevelNum, gm->CurrentSideIndex() + 1,
                                               side->sideX, side->sideY, painted, paintable,
                                               painted == paintable ? ", done" : "")};
    for (const auto& row : WallPicture::Draw(*side, gm->sponge->currentPosition, paint, colour)) lines.push_back("  " + row);
    return lines;
}

void WallShow::OnFrame() {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm || gm->state == Manager::GameState::NotPlaying || !gm->CurrentLevel()) {
        // A preview behind the menu, or nothing loaded: the next level starts a new series.
        _side = -1;
        return;
    }
    if (gm->state == Manager::GameState::CameraMoving) return;
    const Manager::BuildingSide* side = gm->CurrentSide();
    if (!side || !gm->sponge) return;
    const int level = Manager::GameManager::_currentLevelNum;
    const bool challenging = Manager::GameManager::currentLevelIsChallenging;
    int paintable = 0, painted = 0;
    WallPicture::Count(*side, paintable, painted);
    const bool newWall = level != _level || challenging != _challenging || gm->CurrentSideIndex() != _side;
    if (!newWall && painted == _painted) return;
    const bool finished = painted == paintable;
    // Leaving before the fields below are stored keeps the change pending, so it is drawn on a
    // later frame once the sponge rests. A finished wall does not wait for that.
    if (gm->SpongeMoving() && !finished && !_inPlace) return;  // a picture per slide, not per cell

    // A new wall must not erase the last one, whose picture stays above it.
    if (newWall) _linesOnScreen = 0;
    _level = level;
    _challenging = challenging;
    _side = gm->CurrentSideIndex();
    _painted = painted;

    const std::vector<std::string> lines = Lines(_colour);
    std::string text;
    // Moves the cursor up over the old picture and clears from there to the end of the screen. A
    // wall of 5 rows has 6 lines with its heading, so the cursor goes up 6. This holds only while
    // the cursor still stands just below the picture.
    if (_inPlace && _linesOnScreen > 0) text += fmt::format("\x1b[{}A\x1b[J", _linesOnScreen);
    for (const auto& line : lines) text += line + "\n";
    if (!_inPlace) text += "\n";
    std::fputs(text.c_str(), _out);
    std::fflush(_out);
    _linesOnScreen = static_cast<int>(lines.size());
}

}  // namespace facadia::app

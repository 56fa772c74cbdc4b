/*
 * Compares the play state after a frame with the state stored at the last drawing and writes at
 * most one text picture. OnFrame leaves early when there is nothing to show; otherwise it stores
 * the level, challenge flag, side and painted count, then joins a header and the wall's rows into
 * one string and writes it in one go.
 */
#include "WallShow.h"

#include "game/puzzle/GameManager.h"

#include <fmt/format.h>

namespace facadia::app {

WallShow::WallShow(std::FILE* out, WallPicture::Colour colour, bool inPlace)
    : _out(out), _colour(colour), _inPlace(inPlace) {}

void WallShow::OnFrame() {
    const Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm || gm->state == Manager::GameState::NotPlaying || !gm->CurrentLevel()) {
        // A preview behind the menu, or nothing loaded: the next level starts a new series.
        _side = -1;
        return;
    }
    const Manager::BuildingSide* side = gm->CurrentSide();
    if (!side || !gm->sponge) return;
    const int level = Manager::GameManager::_currentLevelNum;
    const bool challenging = Manager::GameManager::currentLevelIsChallenging;
    int paintable = 0, painted = 0;
    WallPicture::Count(*side, paintable, painted);
    const bool newWall = level != _level || challenging != _challenging || gm->CurrentSideIndex() != _side;
    if (!newWall && painted == _painted) return;
    const bool finished = painted == paintable;
    // Leaving before the fields below are stored keeps the change pending: once the sponge rests,
    // the comparison still finds a difference and draws it.
    if (gm->SpongeMoving() && !finished && !_inPlace) return;  // a picture per slide, not per cell

    // Zero stops the escape codes below from erasing the previous wall's picture.
    if (newWall) _linesOnScreen = 0;
    _level = level;
    _challenging = challenging;
    _side = gm->CurrentSideIndex();
    _painted = painted;

    const glm::vec4 paint = gm->coloredMaterial ? gm->coloredMaterial->Color() : glm::vec4(0.3f, 0.6f, 0.9f, 1.0f);
    const auto rows = WallPicture::Draw(*side, gm->sponge->currentPosition, paint, _colour);
    std::string text;
    if (_inPlace && _linesOnScreen > 0) text += fmt::format("\x1b[{}A\x1b[J", _linesOnScreen);
    text += fmt::format("{} {}, wall {} of 4 ({} x {}): {} of {} painted{}\n", challenging ? "challenge" : "level",
                        level, _side + 1, side->sideX, side->sideY, painted, paintable, finished ? ", done" : "");
    for (const auto& row : rows) text += "  " + row + "\n";
    if (!_inPlace) text += "\n";
    std::fputs(text.c_str(), _out);
    std::fflush(_out);
    // The header takes a line too: 8 rows mean moving up 9.
    _linesOnScreen = static_cast<int>(rows.size()) + 1;
}

}  // namespace facadia::app

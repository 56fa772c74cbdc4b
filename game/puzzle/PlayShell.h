#pragma once
// What the play asks of the application controller above it (game/app/ApplicationManager): a
// won level handed over for its progress and reward.

#include "game/base/Connected.h"

namespace Manager {

class PlayShell : public Connected<PlayShell> {
public:
    virtual ~PlayShell() = default;

    /// A level was won with `paintedCells` painted and `inLevelGainedGems` collected.
    virtual void LevelCompleted(int paintedCells, bool isEpic, int inLevelGainedGems) = 0;
};

}  // namespace Manager

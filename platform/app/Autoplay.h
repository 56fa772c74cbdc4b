#pragma once
// --autoplay N: plays N levels from the saved progress the way a player would — the play control
// on the main screen, the solver's slides as swipes, the reward taken on the win panel or the
// wheel spun once — and prints a line for every gem it credits (each level, each offline gift)
// and a summary, so the lines add up to the balance. Progress is the game's own, saved as it saves
// it, so the next run goes on from there.

#include "ExitCode.h"
#include "GameLoop.h"
#include "WallShow.h"

#include <cstdio>
#include <optional>
#include <string>

namespace facadia::app {

class Autoplay {
public:
    /// Plays on `loop`, printing to `out`; `show` (may be null) is told when a line was printed.
    Autoplay(GameLoop& loop, std::FILE* out, WallShow* show);

    /// Plays up to `levels` levels; Aborted with `why` when the game did not get through one.
    ExitCode Run(int levels, std::string& why);

private:
    struct LevelResult {
        int level = 0;
        int walls = 0;
        int slides = 0;
        int gems = 0;
        int reward = -1;  ///< -1: none was offered
        bool wheel = false;  ///< the wheel of an epic building was spun
        int balance = 0;
    };

    void CloseAdvertCard();
    void DealWithInterruptions();
    bool WaitForMainScreen(std::string& why);
    bool StartLevel(std::string& why);
    bool PlayWalls(LevelResult& result, std::string& why);
    bool TakeReward(LevelResult& result, std::string& why);
    void Print(const std::string& line);

    GameLoop& _loop;
    std::FILE* _out;
    WallShow* _show;
    /// Gems of the offline gifts claimed so far (printed apart from the levels' rewards).
    int _gifts = 0;
    /// The balance when an offline gift was first pressed, until its gems are all in.
    std::optional<int> _giftFrom;
};

}  // namespace facadia::app

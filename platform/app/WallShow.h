#pragma once
// --show: watches the play controller after every frame and draws the wall being played each time
// its paint changes and the sponge has come to rest (and once more when the wall is finished), so
// every wall's last picture is the finished wall. On a terminal the picture of a wall is redrawn in
// place; into a file or pipe, each picture is printed below the last.

#include "WallPicture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace facadia::app {

class WallShow {
public:
    /// Draws into `out` with the given colours; `inPlace` redraws a wall's picture over the last.
    WallShow(std::FILE* out, WallPicture::Colour colour, bool inPlace);

    /// The wall in play now: a heading ("level 1, wall 2 of 4 (6 x 5): 10 of 24 painted") and its
    /// rows; nothing while no wall is playable (a preview behind the menu, a turn to the next wall).
    static std::vector<std::string> Lines(WallPicture::Colour colour);

    /// Looks at the game after a frame and draws what changed.
    void OnFrame();
    /// Something else was printed: the next picture starts below it.
    void Interrupted() { _linesOnScreen = 0; }

private:
    std::FILE* _out;
    WallPicture::Colour _colour;
    bool _inPlace;
    int _level = -1;
    bool _challenging = false;
    int _side = -1;
    int _painted = -1;
    int _linesOnScreen = 0;
};

}  // namespace facadia::app

/*
 * Holds a wall's layout and paint in three parallel arrays indexed by cell, plus two running
 * counts that make the done test a single comparison. The factories and setters shape the layout;
 * Play measures a slide with SlideLength and paints it through Paint, and Replay chains Play calls
 * from the start cell. Whatever changes a block or a paint flag must also adjust the counts, so
 * such writes belong in the methods here.
 */
#include "game/puzzle/Wall.h"

#include "game/puzzle/CellCode.h"

#include <sstream>
#include <stdexcept>

namespace Building {

using FacadiaEditor::Scripts::CellCode;

glm::ivec2 StepOf(Dir d) {
    switch (d) {
        case Dir::Up: return {0, 1};
        case Dir::Down: return {0, -1};
        case Dir::Left: return {-1, 0};
        case Dir::Right: return {1, 0};
    }
    return {0, 0};
}

// The index of the letter is cast to Dir, so kDirLetters and the enum must keep the same order:
// 'L' is at index 2, which is Dir::Left. The bound of 4 leaves out the array's closing zero.
std::optional<Dir> DirOf(char letter) {
    for (int d = 0; d < 4; ++d)
        if (kDirLetters[d] == letter) return static_cast<Dir>(d);
    return std::nullopt;
}

// One bad dimension zeroes both, so a 5 by 0 request becomes 0 by 0 and the arrays stay empty.
Wall::Wall(int width, int height)
    : _width(width > 0 && height > 0 ? width : 0), _height(width > 0 && height > 0 ? height : 0) {
    const auto n = static_cast<std::size_t>(Cells());
    _block.assign(n, 0);
    _gem.assign(n, 0);
    _painted.assign(n, 0);
    _paintable = Cells();
}

Wall Wall::FromSide(const FacadiaEditor::Scripts::LevelSide& side) {
    Wall w(side.Columns(), side.Rows());
    for (int x = 0; x < w._width; ++x) {
        const std::vector<std::string>& rows = side[x];
        for (int y = 0; y < w._height; ++y) {
            // A short column reads as obstacles beyond its end: the game refuses such a level at
            // load, and the rules must still hold for what a caller hands in.
            const bool present = static_cast<std::size_t>(y) < rows.size();
            const std::string_view code = present ? std::string_view(rows[static_cast<std::size_t>(y)]) : "block";
            if (CellCode::IsBlock(code)) w.SetBlock(x, y, true);
            else if (CellCode::IsGem(code)) w.SetGem(x, y, true);
        }
    }
    // The start is copied without a check against the grid; Replay and the solver's constructor
    // test it before they use it.
    w._start = side.spongePosition;
    return w;
}

Wall Wall::FromText(const std::string& picture) {
    std::vector<std::string> lines;
    std::istringstream in(picture);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    if (lines.empty()) return Wall{};
    Wall w(static_cast<int>(lines.front().size()), static_cast<int>(lines.size()));
    for (int r = 0; r < w._height; ++r) {
        const std::string& line = lines[static_cast<std::size_t>(r)];
        // The first non-empty line sets the width, and a line of another length rejects the whole
        // picture.
        if (static_cast<int>(line.size()) != w._width) return Wall{};
        const int y = w._height - 1 - r;
        for (int x = 0; x < w._width; ++x) {
            const char c = line[static_cast<std::size_t>(x)];
            // These tests are independent because '$' has to set both the gem and the start. With
            // several start marks the last one read wins; with none the start stays (0, 0).
            if (c == '#') w.SetBlock(x, y, true);
            if (c == '*' || c == '$') w.SetGem(x, y, true);
            if (c == 'S' || c == '$') w._start = {x, y};
        }
    }
    return w;
}

std::string Wall::Draw() const {
    std::string out;
    for (int y = _height - 1; y >= 0; --y) {
        for (int x = 0; x < _width; ++x) {
            const int i = Index(x, y);
            char c = IsBlockAt(i) ? '#' : IsGemAt(i) ? '*' : '.';
            if (glm::ivec2(x, y) == _start) c = IsGemAt(i) ? '$' : 'S';
            out += c;
        }
        out += '\n';
    }
    return out;
}

std::size_t Wall::Checked(int x, int y) const {
    if (!Contains(x, y))
        throw std::out_of_range("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                std::to_string(_width) + "x" + std::to_string(_height) + " wall");
    return static_cast<std::size_t>(Index(x, y));
}

// An unchanged cell returns early, otherwise the counts would drift. Blocking a painted cell
// lowers both: 9 paintable with 4 painted become 8 with 3.
void Wall::SetBlock(int x, int y, bool block) {
    const std::size_t i = Checked(x, y);
    if ((_block[i] != 0) == block) return;
    if (block) {
        if (_painted[i]) --_paintedCount;
        _painted[i] = 0;
        _gem[i] = 0;
        --_paintable;
    } else {
        ++_paintable;
    }
    _block[i] = block ? 1 : 0;
}

void Wall::SetGem(int x, int y, bool gem) {
    const std::size_t i = Checked(x, y);
    _gem[i] = gem && !_block[i] ? 1 : 0;
}

// The cell `from` is neither tested nor counted. On a row five wide with an obstacle in column 4,
// a slide right from column 1 passes columns 2 and 3 and returns 2. Contains has to come before
// IsBlockAt, which does not check its index.
int Wall::SlideLength(glm::ivec2 from, Dir d) const {
    const glm::ivec2 step = StepOf(d);
    int n = 0;
    for (glm::ivec2 cell = from + step; Contains(cell.x, cell.y) && !IsBlockAt(Index(cell.x, cell.y)); cell += step) ++n;
    return n;
}

bool Wall::Paint(int x, int y) {
    const std::size_t i = Checked(x, y);
    if (_block[i] || _painted[i]) return false;
    _painted[i] = 1;
    ++_paintedCount;
    return true;
}

void Wall::SetPainted(int x, int y, bool painted) {
    const std::size_t i = Checked(x, y);
    if (_block[i] || (_painted[i] != 0) == painted) return;
    _painted[i] = painted ? 1 : 0;
    _paintedCount += painted ? 1 : -1;
}

void Wall::ClearPaint() {
    std::fill(_painted.begin(), _painted.end(), 0);
    _paintedCount = 0;
}

// Painting starts one step away, so the caller sees to the paint of `from`. A slide of length 0
// paints nothing and returns `from`.
glm::ivec2 Wall::Play(glm::ivec2 from, Dir d) {
    const glm::ivec2 step = StepOf(d);
    const int n = SlideLength(from, d);
    for (int i = 1; i <= n; ++i) Paint(from.x + step.x * i, from.y + step.y * i);
    return from + step * n;
}

// Paint already on the wall is kept, so a caller judging the moves alone clears it first. A letter
// whose slide is blocked at once is accepted and leaves the sponge in place.
bool Wall::Replay(const std::string& moves) {
    if (!Contains(_start.x, _start.y) || IsBlockAt(StartIndex())) return false;
    glm::ivec2 at = _start;
    Paint(at.x, at.y);
    for (char c : moves) {
        const std::optional<Dir> d = DirOf(c);
        if (!d) return false;
        at = Play(at, *d);
    }
    return true;
}

bool Wall::SameLayout(const Wall& other) const {
    return _width == other._width && _height == other._height && _start == other._start && _block == other._block &&
           _gem == other._gem;
}

}  // namespace Building

#pragma once
// The rules of one wall, with no engine in sight: which cells are obstacles or carry a gem, where
// the sponge starts, where a slide from a cell in a direction stops and which cells it passes,
// what is painted and whether the wall is done. The play controller's walls keep their paint
// here (a cell's look and the wall's unpainted list read it), and the solver, the validator and
// the level generator play by the same slide rule.
//
// Positions are (column, row), row 0 at the bottom; cell index i is (i % width, i / width).
// A position outside the grid throws std::out_of_range.

#include "game/puzzle/LevelSide.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Building {

/// The four slides, in the order of their letters "UDLR".
enum class Dir : std::uint8_t { Up, Down, Left, Right };
inline constexpr char kDirLetters[] = "UDLR";

/// One cell's step in direction `d`: up is +y, right is +x.
glm::ivec2 StepOf(Dir d);
/// The direction of a letter of "UDLR", or none.
std::optional<Dir> DirOf(char letter);

class Wall {
public:
    /// A wall without cells.
    Wall() = default;
    /// `width` x `height` plain cells, start (0, 0), nothing painted.
    Wall(int width, int height);

    /// The wall of a level side (codes classified as the game does); nothing painted.
    static Wall FromSide(const FacadiaEditor::Scripts::LevelSide& side);
    /// Parses a picture, top row first: '#' obstacle, '*' gem, '.' plain, 'S' (or '$' on a
    /// gem) start; an empty wall for ragged text.
    static Wall FromText(const std::string& picture);
    /// The layout as Draw's picture (paint is not drawn).
    std::string Draw() const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Cells of the grid, obstacles included.
    int Cells() const { return _width * _height; }
    /// The cell index of column x, row y (unchecked).
    int Index(int x, int y) const { return y * _width + x; }
    /// The cell lies on the grid.
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    /// The sponge's start cell.
    glm::ivec2 Start() const { return _start; }
    /// The start cell's index.
    int StartIndex() const { return Index(_start.x, _start.y); }
    /// Moves the start cell (not checked against the grid: the solver judges it).
    void SetStart(glm::ivec2 cell) { _start = cell; }

    /// The cell is an obstacle.
    bool IsBlock(int x, int y) const { return _block[Checked(x, y)] != 0; }
    /// Cell `i` is an obstacle (unchecked).
    bool IsBlockAt(int i) const { return _block[static_cast<std::size_t>(i)] != 0; }
    /// The cell's code carries a gem (an obstacle never does).
    bool IsGem(int x, int y) const { return _gem[Checked(x, y)] != 0; }
    /// Cell `i` carries a gem (unchecked).
    bool IsGemAt(int i) const { return _gem[static_cast<std::size_t>(i)] != 0; }
    /// Makes the cell an obstacle or a plain cell; an obstacle loses its paint and its gem.
    void SetBlock(int x, int y, bool block);
    /// Puts a gem on a paintable cell or takes it away.
    void SetGem(int x, int y, bool gem);
    /// Cells the sponge can enter and must paint.
    int PaintableCount() const { return _paintable; }

    /// Cells a slide from `from` in direction `d` passes before the edge or an obstacle stops
    /// it; painted cells do not stop it. 0 when the next cell is an obstacle or off the wall.
    int SlideLength(glm::ivec2 from, Dir d) const;
    /// The cell the slide from `from` in direction `d` stops on.
    glm::ivec2 SlideEnd(glm::ivec2 from, Dir d) const { return from + StepOf(d) * SlideLength(from, d); }

    /// The cell shows paint (never an obstacle).
    bool IsPainted(int x, int y) const { return _painted[Checked(x, y)] != 0; }
    /// Cell `i` shows paint (unchecked).
    bool IsPaintedAt(int i) const { return _painted[static_cast<std::size_t>(i)] != 0; }
    /// Paints a paintable cell; true when it was unpainted.
    bool Paint(int x, int y);
    /// Sets or clears a paintable cell's paint; an obstacle stays unpainted.
    void SetPainted(int x, int y, bool painted);
    /// Takes all paint off.
    void ClearPaint();
    /// Painted cells.
    int PaintedCount() const { return _paintedCount; }
    /// Paintable cells not painted yet.
    int UnpaintedCount() const { return _paintable - _paintedCount; }
    /// Every paintable cell is painted.
    bool Done() const { return _paintedCount == _paintable; }

    /// Plays one slide from `from`: paints every cell it passes and returns where it stops.
    glm::ivec2 Play(glm::ivec2 from, Dir d);
    /// Plays letters of "UDLR" from the start cell, the start cell painted first; false for any
    /// other letter or a start off the grid (the paint then is whatever was played).
    bool Replay(const std::string& moves);

    /// Same grid, obstacles, gems and start (paint aside).
    bool SameLayout(const Wall& other) const;

private:
    std::size_t Checked(int x, int y) const;

    int _width = 0;
    int _height = 0;
    glm::ivec2 _start{0, 0};
    std::vector<std::uint8_t> _block;
    std::vector<std::uint8_t> _gem;
    std::vector<std::uint8_t> _painted;
    int _paintable = 0;
    int _paintedCount = 0;
};

}  // namespace Building

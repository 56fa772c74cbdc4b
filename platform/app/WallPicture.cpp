/*
 * Turns a wall into rows of text and counts its paintable cells. Draw walks the grid from the
 * highest y down, so the first row is the wall's top, and gives a cell one mark by a fixed
 * precedence. The float colours become terminal escape sequences, exact or from the 256-colour
 * palette; without colour no escapes are written.
 */
#include "WallPicture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace facadia::app {
namespace {

int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The nearest colour of the 6x6x6 cube of a 256-colour terminal.
int Cube(glm::vec4 c) {
    auto level = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 5.0f)); };
    // The cube starts at index 16, after the 16 basic colours. The unpainted shade (0.85, 0.85,
    // 0.82) has levels 4, 4, 4 and gives 16 + 144 + 24 + 4 = 188.
    return 16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b);
}

std::string Foreground(glm::vec4 c, WallPicture::Colour mode) {
    if (mode == WallPicture::Colour::TrueColour)
        return fmt::format("\x1b[38;2;{};{};{}m", Channel(c.r), Channel(c.g), Channel(c.b));
    return fmt::format("\x1b[38;5;{}m", Cube(c));
}

std::string Background(glm::vec4 c, WallPicture::Colour mode) {
    if (mode == WallPicture::Colour::TrueColour)
        return fmt::format("\x1b[48;2;{};{};{}m", Channel(c.r), Channel(c.g), Channel(c.b));
    return fmt::format("\x1b[48;5;{}m", Cube(c));
}

constexpr const char* kReset = "\x1b[0m";

}  // namespace

void WallPicture::Count(const Manager::BuildingSide& side, int& paintable, int& painted) {
    paintable = painted = 0;
    for (int y = 0; y < side.sideY; ++y)
        for (int x = 0; x < side.sideX; ++x) {
            const Manager::Cell& cell = side.CellAt(x, y);
            // Obstacles count on neither side, so a wall is finished when the two numbers are
            // equal.
            if (cell.IsBlock()) continue;
            ++paintable;
            painted += cell.isPainted();
        }
}

std::vector<std::string> WallPicture::Draw(const Manager::BuildingSide& side, glm::ivec2 sponge, glm::vec4 paint,
                                           Colour colour) {
    const glm::vec4 unpainted(0.85f, 0.85f, 0.82f, 1.0f);
    const glm::vec4 obstacle(0.35f, 0.33f, 0.32f, 1.0f);
    const glm::vec4 gem(0.85f, 0.2f, 0.75f, 1.0f);
    std::vector<std::string> rows;
    for (int y = side.sideY - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < side.sideX; ++x) {
            const Manager::Cell& cell = side.CellAt(x, y);
            const bool here = sponge == glm::ivec2(x, y);
            if (colour == Colour::None) {
                // The sponge hides what it stands on, and paint comes before a gem, so a star
                // marks a gem on a cell not yet painted.
                row += here ? '@' : cell.IsBlock() ? '#' : cell.isPainted() ? 'o' : cell.IsGem() ? '*' : '.';
                row += ' ';
                continue;
            }
            if (here)
                row += Background(paint, colour) + "\x1b[1;30m" + "@@";
            else if (cell.IsBlock())
                row += Foreground(obstacle, colour) + "\u2593\u2593";
            else if (cell.isPainted())
                row += Foreground(paint, colour) + "\u2588\u2588";
            else if (cell.IsGem())
                row += Background(unpainted, colour) + Foreground(gem, colour) + "\u25c6 ";
            else
                row += Foreground(unpainted, colour) + "\u2591\u2591";
            // Without the reset, a gem's or the sponge's background would run on into the next
            // cell, which may set a foreground alone.
            row += kReset;
        }
        while (colour == Colour::None && !row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace facadia::app

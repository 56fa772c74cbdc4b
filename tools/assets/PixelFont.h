#pragma once
// A tiny built-in 5 x 7 font for captions and labels, drawn as round-ended strokes through the
// lit cells of each glyph: one anti-aliased shape per text, which can be outlined by growing it.

#include "Sdf.h"

#include <string_view>

namespace assets::font {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 7;

/// Whether the font draws `c` (letters in either case, digits, space and a few signs).
bool Has(char c);
/// Width of `text` in cells, with one cell between glyphs.
int WidthInCells(std::string_view text);
/// The shape of `text`, `height` pixels tall, centred on `centre`. Characters the font lacks are
/// drawn as blanks.
Shape Text(std::string_view text, glm::vec2 centre, float height);
/// The largest height at which `text` fits in `maxWidth` pixels, at most `maxHeight`.
float FitHeight(std::string_view text, float maxWidth, float maxHeight);

}  // namespace assets::font

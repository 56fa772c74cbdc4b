#pragma once
// The game's rounded type (Quicksand Bold, as Debian's fonts-quicksand installs it; the build
// names the file) for the captions drawn into pictures: one anti-aliased shape per text, from
// each glyph's signed distance field, which can be outlined by growing it.

#include "Sdf.h"

#include <string>
#include <string_view>

namespace assets::font {

/// Whether the typeface could be read; when not, `error` says why.
bool Ready(std::string& error);
/// Whether the typeface draws `c`.
bool Has(char c);
/// The shape of `text` with capitals `height` pixels tall, centred on `centre` (the capitals'
/// middle). Characters the typeface lacks are left out.
Shape Text(std::string_view text, glm::vec2 centre, float height);
/// The largest capital height at which `text` fits in `maxWidth` pixels, at most `maxHeight`.
float FitHeight(std::string_view text, float maxWidth, float maxHeight);

}  // namespace assets::font

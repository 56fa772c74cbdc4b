#pragma once
// Reads a RIFF/WAVE file of 16-bit PCM samples. Everything in the header is checked against the
// bytes really there: a size that runs past the end, a missing chunk or an unsupported format is
// an error, never a read out of bounds.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The clip in `bytes`, or null and `error`.
std::shared_ptr<AudioClip> ReadWav(std::string_view bytes, std::string name, std::string& error);

}  // namespace engine

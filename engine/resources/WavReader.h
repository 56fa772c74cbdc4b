#pragma once
// Reads a RIFF/WAVE file of 16-bit PCM samples. Everything in the header is checked against the
// bytes really there: a size that runs past the end, a missing chunk or an unsupported format is
// an error, never a read out of bounds.

#include "engine/audio/AudioClip.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Reads the file again when the samples are first asked for (false: it could not).
using WavReread = std::function<bool(std::string& bytes)>;

/// The clip in `bytes`, or null and `error`. With `reread`, the clip keeps only its format and
/// length, and the file is read again for its samples when they are first asked for.
std::shared_ptr<AudioClip> ReadWav(std::string_view bytes, std::string name, std::string& error,
                                   WavReread reread = nullptr);

}  // namespace engine

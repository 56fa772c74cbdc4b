// Feeds arbitrary bytes to the WAV reader: every header field is a length or count that could
// point past the end of the file.

#include "engine/resources/WavReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto clip = engine::ReadWav(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (clip && clip->Samples().size() * 2 > size) std::abort();  // more samples than bytes
    if (!clip && error.empty()) std::abort();                     // refused without a reason
    return 0;
}

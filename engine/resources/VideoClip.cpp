#include "engine/resources/VideoClip.h"

#include <fmt/format.h>

namespace engine {

std::string VideoClip::Url() const {
    std::string url = "file://";
    // Unsigned, so that a byte such as 0xC3 becomes %C3; a space becomes %20.
    for (unsigned char c : _file.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) url += static_cast<char>(c);
        else url += fmt::format("%{:02X}", c);
    }
    return url;
}

}  // namespace engine

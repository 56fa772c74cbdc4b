#pragma once
// What the maker reads from the configuration asset: the sponge skins of the shop (their ids make
// picture and skin paths) and the cross-promotion videos (their URLs say where the development
// server must find each clip).

#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct SpongeEntry {
    std::string id;
    bool isReward = false;
};

struct CrossVideoEntry {
    std::string name;
    std::string url;
    /// Where the clip goes under the server's folder: the URL's path, checked to stay inside it.
    std::string serverPath;
};

struct Catalogue {
    std::vector<SpongeEntry> sponges;
    /// Distinct by URL, in the order first met across the tuning entries.
    std::vector<CrossVideoEntry> crossVideos;
    /// Problems found while reading; entries they concern are left out.
    std::vector<std::string> errors;

    /// Reads the configuration document `text` (as `source` for messages).
    static Catalogue Read(std::string_view text, std::string_view source);
    /// Reads the configuration file at `file`.
    static Catalogue ReadFile(const std::string& file);
};

/// Whether `id` can name a skin: letters, digits, '_' and '-' only, 1 to 64 of them.
bool IsSafeSpongeId(std::string_view id);
/// The server path of a cross-video URL ("http://host:port/a/b.mp4" gives "a/b.mp4"), or empty
/// with `why` when it is not an http(s) URL of an .mp4 file with plain path segments.
std::string ServerPathOf(std::string_view url, std::string& why);

}  // namespace assets

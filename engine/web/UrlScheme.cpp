/*
 * Runs the URL through libcurl's own URL parser and hands back the lower-cased scheme, so an empty
 * result is the one sign of failure that callers need to test.
 */
#include "engine/web/UrlScheme.h"

#include "engine/web/CurlLibrary.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string UrlScheme(std::string_view url, std::string* why) {
    auto reason = [&](std::string text) {
        if (why != nullptr) *why = std::move(text);
        return std::string();
    };
    // c_str() below would end at the NUL, so the parser would judge a shorter string than the one
    // given.
    if (url.find('\0') != std::string_view::npos) return reason("malformed URL: it holds a NUL");
    std::string unavailable;
    const CurlLibrary* curl = CurlLibrary::Get(&unavailable);
    if (curl == nullptr) return reason(unavailable);
    CURLU* parsed = curl->url();
    if (parsed == nullptr) return reason("out of memory");
    const std::string text(url);
    std::string scheme;
    char* part = nullptr;
    // With flags 0 the parser guesses no scheme: "example.com/x" is an error here, not http.
    const CURLUcode rc = curl->url_set(parsed, CURLUPART_URL, text.c_str(), 0);
    if (rc != CURLUE_OK) {
        reason(std::string("malformed URL: ") + curl->url_strerror(rc));
    } else if (curl->url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part != nullptr) {
        scheme = part;
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    } else {
        reason("URL without a scheme");
    }
    // Reached on success and failure alike; part may still be null, which curl_free accepts.
    curl->free(part);
    curl->url_cleanup(parsed);
    return scheme;
}

bool IsHttpUrl(std::string_view url) {
    const std::string scheme = UrlScheme(url);
    return scheme == "http" || scheme == "https";
}

}  // namespace engine

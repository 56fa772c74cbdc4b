#pragma once
// The scheme of an absolute URL, checked by the engine's own parser (RFC 3986), so that every
// platform's transport and opener refuse the same addresses.

#include <string>
#include <string_view>

namespace engine {

/// The scheme of `url`, lower-cased, or empty (with the reason in `why`) when it is no absolute URL.
std::string UrlScheme(std::string_view url, std::string* why = nullptr);

/// Whether `url` is an absolute http or https URL.
bool IsHttpUrl(std::string_view url);

}  // namespace engine

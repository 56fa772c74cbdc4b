#pragma once
// The scheme of an absolute URL, by the same parser the transfers use, so that what is checked
// is what would be fetched or opened.

#include <string>
#include <string_view>

namespace engine {

/// The scheme of `url`, lower-cased, or empty (with the reason in `why`) when it is no absolute URL.
std::string UrlScheme(std::string_view url, std::string* why = nullptr);

/// Whether `url` is an absolute http or https URL.
bool IsHttpUrl(std::string_view url);

}  // namespace engine

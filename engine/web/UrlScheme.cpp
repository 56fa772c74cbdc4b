#include "engine/web/UrlScheme.h"

#include <algorithm>
#include <cctype>

// RFC 3986's grammar, as far as deciding what a URL is: a scheme, then for http and https an
// authority with a host; every character one a URI may hold, and every '%' starting an escape.
// Parsed here rather than by the transport, so that every platform refuses the same URLs.
namespace engine {
namespace {

bool IsSchemeChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '+' || c == '-' || c == '.';
}

bool IsUriChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return false;
    return std::isalnum(u) || std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Why the characters of `url` make no URL, or empty when they all may stand there.
std::string BadCharacters(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (!IsUriChar(c)) {
            const auto u = static_cast<unsigned char>(c);
            if (u == ' ') return "malformed URL: it holds a space";
            if (u < 0x20 || u == 0x7f) return "malformed URL: it holds a control character";
            return "malformed URL: it holds a character a URL cannot hold";
        }
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
            return "malformed URL: a '%' starts no escape";
    }
    return {};
}

// The host of "host:port", empty when there is none.
std::string_view Host(std::string_view authority) {
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

}  // namespace

std::string UrlScheme(std::string_view url, std::string* why) {
    auto reason = [&](std::string text) {
        if (why != nullptr) *why = std::move(text);
        return std::string();
    };
    if (url.find('\0') != std::string_view::npos) return reason("malformed URL: it holds a NUL");
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])) ||
        !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeChar))
        return reason("URL without a scheme");
    if (std::string bad = BadCharacters(url); !bad.empty()) return reason(std::move(bad));
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "http" || scheme == "https") {
        const std::string_view rest = url.substr(colon + 1);
        if (rest.substr(0, 2) != "//") return reason("malformed URL: no host");
        std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        const std::string_view host = Host(authority);
        if (host.empty()) return reason("malformed URL: no host");
        if (authority.size() > host.size()) {  // a port follows the host
            const std::string_view digits = authority.substr(host.size() + 1);
            if (authority[host.size()] != ':' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                digits.size() > 5)
                return reason("malformed URL: bad port number");
        }
    }
    return scheme;
}

bool IsHttpUrl(std::string_view url) {
    const std::string scheme = UrlScheme(url);
    return scheme == "http" || scheme == "https";
}

}  // namespace engine

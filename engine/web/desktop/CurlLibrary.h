#pragma once
// Private to the web module: libcurl, loaded with its first use instead of linked. The library and
// the two dozen it pulls in (TLS, compression, name lookup...) take milliseconds to map; loaded
// like this they cost a process nothing until a request is made, and a launcher can map them on a
// thread of its own while the game builds its first scene (Preload).
//
// The GnuTLS build is preferred (it starts without OpenSSL's configuration and provider set-up);
// the OpenSSL build has the same interface and is the fallback.

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_strerror) url_strerror = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;

    /// The library, loaded and started (curl_global_init) on first call; null when it cannot be
    /// loaded, with the reason in `why`.
    static const CurlLibrary* Get(std::string* why = nullptr);
    /// Maps the library without touching anything of the engine's, so that the first Get finds it
    /// loaded; safe to call from any thread, once, before or while the game starts.
    static void Preload();
};

}  // namespace engine

/*
 * Finds libcurl at run time and hands out one table of its functions. Get runs Load on its first
 * call and keeps the result in a static, success or failure, for the rest of the process. Load
 * tries the names in order, takes the first library that opens and has every function, then starts
 * it. Preload only maps a library, so the first Get still has to resolve the functions and start
 * it.
 */
#include "engine/web/desktop/CurlLibrary.h"

#include "engine/log/Log.h"

#include <dlfcn.h>

#include <array>

namespace engine {
namespace {

constexpr std::array<const char*, 2> kNames = {"libcurl-gnutls.so.4", "libcurl.so.4"};

// `why` is empty when `ok` is true; otherwise it holds the reasons gathered and `api` is all null.
struct Loaded {
    CurlLibrary api;
    bool ok = false;
    std::string why;
};

template <class F>
bool Resolve(void* library, const char* symbol, F& into, std::string& missing) {
    into = reinterpret_cast<F>(::dlsym(library, symbol));
    if (into == nullptr && missing.empty()) missing = symbol;
    return into != nullptr;
}

// `ok &=` does not short-circuit, so each symbol is looked up and `missing` keeps the first that
// failed: without curl_url_set and curl_url_get it names curl_url_set.
bool ResolveAll(void* h, CurlLibrary& a, std::string& missing) {
    bool ok = true;
    ok &= Resolve(h, "curl_global_init", a.global_init, missing);
    ok &= Resolve(h, "curl_easy_strerror", a.easy_strerror, missing);
    ok &= Resolve(h, "curl_easy_init", a.easy_init, missing);
    ok &= Resolve(h, "curl_easy_setopt", a.easy_setopt, missing);
    ok &= Resolve(h, "curl_easy_getinfo", a.easy_getinfo, missing);
    ok &= Resolve(h, "curl_easy_cleanup", a.easy_cleanup, missing);
    ok &= Resolve(h, "curl_multi_init", a.multi_init, missing);
    ok &= Resolve(h, "curl_multi_add_handle", a.multi_add_handle, missing);
    ok &= Resolve(h, "curl_multi_remove_handle", a.multi_remove_handle, missing);
    ok &= Resolve(h, "curl_multi_perform", a.multi_perform, missing);
    ok &= Resolve(h, "curl_multi_info_read", a.multi_info_read, missing);
    ok &= Resolve(h, "curl_multi_strerror", a.multi_strerror, missing);
    ok &= Resolve(h, "curl_multi_cleanup", a.multi_cleanup, missing);
    ok &= Resolve(h, "curl_slist_append", a.slist_append, missing);
    ok &= Resolve(h, "curl_slist_free_all", a.slist_free_all, missing);
    ok &= Resolve(h, "curl_url", a.url, missing);
    ok &= Resolve(h, "curl_url_set", a.url_set, missing);
    ok &= Resolve(h, "curl_url_get", a.url_get, missing);
    ok &= Resolve(h, "curl_url_strerror", a.url_strerror, missing);
    ok &= Resolve(h, "curl_url_cleanup", a.url_cleanup, missing);
    ok &= Resolve(h, "curl_free", a.free, missing);
    return ok;
}

Loaded Load() {
    Loaded loaded;
    for (const char* name : kNames) {
        // The library stays loaded for the process: its handles outlive any one world.
        void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = ::dlerror();
            if (!loaded.why.empty()) loaded.why += "; ";
            loaded.why += error ? error : name;
            continue;
        }
        std::string missing;
        if (!ResolveAll(library, loaded.api, missing)) {
            if (!loaded.why.empty()) loaded.why += "; ";
            loaded.why += fmt::format("{} has no {}", name, missing);
            // Drops the pointers found in this library, so that none is left in the table when the
            // next name is tried.
            loaded.api = CurlLibrary{};
            continue;
        }
        // libcurl starts libssh2, and libssh2 starts OpenSSL's whole library (1.4 MiB at every
        // start) for the SSH transfers, which the web layer never allows (http and https only).
        // Started first without its crypto, libssh2 counts itself started and skips it; OpenSSL
        // would still start itself on first use.
        constexpr int kLibssh2InitNoCrypto = 0x0001;  // LIBSSH2_INIT_NO_CRYPTO
        // dlsym on a handle also searches the libraries it depends on, which is how libssh2's
        // function is found through libcurl; without libssh2 it gives null and the call is
        // skipped.
        if (auto sshInit = reinterpret_cast<int (*)(int)>(::dlsym(library, "libssh2_init")))
            sshInit(kLibssh2InitNoCrypto);
        const CURLcode rc = loaded.api.global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) {
            // The message needs easy_strerror, so it is built before the table is cleared. A
            // failed start ends the search without trying the next name.
            loaded.why = fmt::format("{} failed to start: {}", name, loaded.api.easy_strerror(rc));
            loaded.api = CurlLibrary{};
            return loaded;
        }
        loaded.ok = true;
        loaded.why.clear();
        return loaded;
    }
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* why) {
    static const Loaded loaded = [] {
        Loaded l = Load();
        if (!l.ok) Log::Error("Web: the network library cannot be loaded ({}); every request fails", l.why);
        return l;
    }();
    if (!loaded.ok && why != nullptr) *why = "the network library is unavailable: " + loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

// Goes through the names in Load's order, so that Load's dlopen of the same name finds the library
// already mapped.
void CurlLibrary::Preload() {
    for (const char* name : kNames)
        if (::dlopen(name, RTLD_NOW | RTLD_LOCAL) != nullptr) return;
}

}  // namespace engine

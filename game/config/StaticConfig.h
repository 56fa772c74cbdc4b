#pragma once
// The base of configuration assets: a packaged data asset of type T, loaded on first use from
// "Configs/" followed by T's simple name, initialised once, and able to keep a JSON copy of some
// data in the preference store under the asset's name followed by its version ("GlobalConfig1").

#include "engine/core/TypeName.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/base/MonoEx.h"
#include "game/config/ConfigResources.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orlem {

/// Every configuration asset type loaded so far, so that the game's owner can forget them all
/// when a game ends, whatever their types.
class StaticConfigs {
public:
    /// Unloads every loaded configuration asset.
    static void UnloadAll() {
        std::vector<void (*)()> unloads;
        unloads.swap(Loaded());
        for (auto unload : unloads) unload();
    }
    /// Remembers how to unload a type that has just loaded.
    static void Loaded(void (*unload)()) {
        auto& loaded = Loaded();
        if (std::find(loaded.begin(), loaded.end(), unload) == loaded.end()) loaded.push_back(unload);
    }

private:
    static std::vector<void (*)()>& Loaded() {
        static std::vector<void (*)()> loaded;
        return loaded;
    }
};

template <class T>
class StaticConfig {
public:
    /// Version of the configuration data; part of the preference key and of the remote address.
    std::int32_t version = 1;

    virtual ~StaticConfig() = default;

    /// The one instance of T, loaded and initialised on first use.
    static T& Instance() {
        if (!instance) {
            auto loaded = std::make_unique<T>();
            const std::string path = "Configs/" + Name();
            if (std::optional<std::string> text = ConfigResources::LoadText(path)) {
                // A damaged asset leaves the type's own defaults in force (the utility logs why).
                engine::ApplyJson(*text, *loaded, path);
            } else {
                engine::Log::Error("There is no '{}' in Resources/Configs", Name());
            }
            instance = std::move(loaded);
            StaticConfigs::Loaded(&StaticConfig::Unload);
            static_cast<StaticConfig&>(*instance).OnInitialize();
        }
        return *instance;
    }

    /// The asset's name: its resource file, which is T's simple name.
    static const std::string& Name() { return engine::TypeName(typeid(T)); }

    /// The preference key of the asset's saved data: its name, then its version in decimal.
    static std::string PrefsKey() { return Name() + std::to_string(Instance().version); }

    /// Forgets the loaded instance, so that the next use loads the asset again (a game's end).
    static void Unload() { instance.reset(); }

    StaticConfig(const StaticConfig&) = default;
    StaticConfig& operator=(const StaticConfig&) = default;

protected:
    StaticConfig() = default;

    /// Runs once, right after the asset is loaded.
    virtual void OnInitialize() = 0;

    /// Stores the JSON form of `data` under the preference key (the store is not flushed here).
    template <engine::JsonDescribed D>
    static void SaveData(const D& data) {
        engine::Prefs::SetString(PrefsKey(), engine::ToJson(data));
    }

    /// The stored copy parsed as a new D, or `defauleObj` when nothing usable is stored: fewer
    /// than 6 characters, or a text that does not read as a D (logged).
    template <engine::JsonDescribed D>
    static D LoadData(D defauleObj) {
        const std::string key = PrefsKey();
        const std::string text = engine::Prefs::GetString(key, "");
        if (MonoEx::Utf16Length(text) < 6) return defauleObj;
        D parsed{};
        if (!engine::FromJson(text, parsed, key)) return defauleObj;
        return parsed;
    }

private:
    static inline std::unique_ptr<T> instance;
};

}  // namespace Orlem

#pragma once
// A clean slate for configuration tests: an in-memory preference store, resources served from a
// map the test fills, and no loaded record or configuration.

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/config/ConfigResources.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace facadia::test {

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefsStore::InMemory());
        Orlem::ConfigResources::Override([this](std::string_view path) -> std::optional<std::string> {
            auto it = resources.find(std::string(path));
            if (it == resources.end()) return std::nullopt;
            return it->second;
        });
        Config::Stats::Unload();
        Config::GlobalConfig::Unload();
    }
    void TearDown() override {
        Config::Stats::Unload();
        Config::GlobalConfig::Unload();
        Orlem::ConfigResources::Override(nullptr);
        engine::Prefs::Use(nullptr);
    }

    /// Resource texts by path, as the loader would find them.
    std::map<std::string, std::string> resources;
};

}  // namespace facadia::test

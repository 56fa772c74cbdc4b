#pragma once
// A clean slate for configuration tests: a game built only up to its resource roots (an in-memory
// preference store, a data root of its own), resources served from a map the test fills, and no
// loaded record or configuration until the test asks for one.

#include "game/app/Game.h"
#include "game/config/ConfigResources.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace facadia::test {

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<Manager::Game>(Options());
        Orlem::ConfigResources::Override([this](std::string_view path) -> std::optional<std::string> {
            auto it = resources.find(std::string(path));
            if (it == resources.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        Orlem::ConfigResources::Override(nullptr);
        game.reset();
    }

    /// A game built as far as its resource roots.
    Manager::GameOptions Options() {
        Manager::GameOptions options;
        options.dataDirectory = dataDir.Path();
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        options.lastStep = Manager::Game::kResources;
        return options;
    }

    /// Resource texts by path, as the loader would find them.
    std::map<std::string, std::string> resources;
    TempDir dataDir;
    std::unique_ptr<Manager::Game> game;
};

}  // namespace facadia::test

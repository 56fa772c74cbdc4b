#include "game/services/VextAnalytics.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

void VextAnalytics::Send(std::string event) {
    engine::Log::Info("VextAnalytics: {}", event);
    _sent.push_back(std::move(event));
}

void VextAnalytics::Levels::Start(int season, int level) { Send(fmt::format("Levels.Start {} {}", season, level)); }

void VextAnalytics::Levels::Complete(int season, int level, int score) {
    Send(fmt::format("Levels.Complete {} {} {}", season, level, score));
}

void VextAnalytics::Ad::Interstitial::Show(const std::string& placement) {
    Send(fmt::format("Ad.Interstitial.Show {}", placement));
}

#include "game/config/GlobalConfig.h"

#include "game/config/TuningLimits.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace Config {
namespace {

// The entry the group selects: the non-negative remainder, so that a negative group still names
// an entry. The lists are never empty (the defaults hold one entry and empty lists are refused).
template <class E>
E& InForce(std::vector<E>& list) {
    const auto count = static_cast<std::int64_t>(list.size());
    const std::int64_t group = GlobalConfig::Group();
    return list[static_cast<std::size_t>(((group % count) + count) % count)];
}

constexpr const char* kListKeys[] = {"gamePlay", "WOF", "rewards", "advertises", "notification"};

// The first of the five tuning lists that the document holds as an empty array, or null.
const char* EmptyList(const engine::Json& tree) {
    if (!tree.is_object()) return nullptr;
    for (const char* key : kListKeys) {
        auto it = tree.find(key);
        if (it != tree.end() && it->is_array() && it->empty()) return key;
    }
    return nullptr;
}

// An authored tree with an empty list gets the list's default entry back, so every accessor has
// an entry to answer with.
template <class E>
void RepairEmpty(std::vector<E>& list, const char* key) {
    if (!list.empty()) return;
    engine::Log::Error("Configs/GlobalConfig: the list '{}' has no entry; its default entry is used", key);
    list.emplace_back();
}

}  // namespace

const ShopData& GlobalConfig::Shop() { return Instance().shop; }
GlobalConfig::Data::Update& GlobalConfig::Update() { return Instance().data.update; }
GlobalConfig::Data::GamePlay& GlobalConfig::GamePlay() { return InForce(Instance().data.gamePlay); }
GlobalConfig::Data::WheelOfFortune& GlobalConfig::WOF() { return InForce(Instance().data.WOF); }
GlobalConfig::Data::Rewards& GlobalConfig::Rewards() { return InForce(Instance().data.rewards); }
GlobalConfig::Data::Advertisement& GlobalConfig::Advertisement() { return InForce(Instance().data.advertises); }
GlobalConfig::Data::Notifications& GlobalConfig::Notifications() { return InForce(Instance().data.notification); }

std::int32_t GlobalConfig::Group() { return engine::Prefs::GetInt(kGroupKey, 0); }
void GlobalConfig::SetGroup(std::int32_t value) { engine::Prefs::SetInt(kGroupKey, value); }
std::int32_t GlobalConfig::LevelGroup() { return engine::Prefs::GetInt(kLevelGroupKey, 0); }
void GlobalConfig::SetLevelGroup(std::int32_t value) { engine::Prefs::SetInt(kLevelGroupKey, value); }
bool GlobalConfig::DebugMode() { return engine::Prefs::GetInt(kDebugModeKey, 0) > 0; }
void GlobalConfig::SetDebugMode(bool value) { engine::Prefs::SetInt(kDebugModeKey, value ? 1 : 0); }

const std::vector<Color>& GlobalConfig::AuthoredPalette() { return Instance()._authoredPalette; }

void GlobalConfig::OnInitialize() {
    buildingWinRotationCurve = _winRotationCurveKeys.ToCurve();
    RepairEmpty(data.gamePlay, "gamePlay");
    RepairEmpty(data.WOF, "WOF");
    RepairEmpty(data.rewards, "rewards");
    RepairEmpty(data.advertises, "advertises");
    RepairEmpty(data.notification, "notification");
    for (const Data::GamePlay& entry : data.gamePlay) {
        if (!entry.availableColors.empty()) {
            _authoredPalette = entry.availableColors;
            break;
        }
    }
    if (_authoredPalette.empty()) {
        // Without any colour the puzzle could not paint a building at all; white keeps it playable.
        engine::Log::Error("Configs/GlobalConfig: no building colours are authored; white is used");
        _authoredPalette.push_back(Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    FillColors(data);
}

void GlobalConfig::FillColors(Data& tree) const {
    for (Data::GamePlay& entry : tree.gamePlay)
        if (entry.availableColors.empty()) entry.availableColors = _authoredPalette;
}

bool GlobalConfig::SetData(std::string_view json) {
    constexpr const char* kSource = "GlobalConfig.SetData";
    engine::Json tree;
    if (engine::JsonResult parsed = engine::ParseJson(json, tree); !parsed) {
        engine::Log::Error("{}: {}", kSource, parsed.error);
        engine::Log::Error("  at Config::GlobalConfig::SetData, a document of {} bytes; the previous tuning stays",
                           json.size());
        return false;
    }
    if (tree.is_null()) {
        engine::Log::Error("{}: the document holds nothing; the previous tuning stays", kSource);
        return false;
    }
    if (const char* empty = EmptyList(tree)) {
        engine::Log::Error("{}: the list '{}' has no entry; the previous tuning stays", kSource, empty);
        return false;
    }
    Data fresh;
    if (engine::JsonResult applied = engine::ApplyJsonTree(tree, fresh, kSource); !applied) {
        engine::Log::Error("  at Config::GlobalConfig::SetData; the previous tuning stays");
        return false;
    }
    GlobalConfig& config = Instance();
    TuningLimits::Enforce(fresh, config.data, kSource);
    config.FillColors(fresh);
    config.data = std::move(fresh);
    SaveData(config.data);
    return true;
}

}  // namespace Config

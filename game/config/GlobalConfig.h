#pragma once
// The game's configuration asset ("Configs/GlobalConfig"): camera and building constants, a few
// fixed tuning values, the remotely replaceable tuning tree whose entries the A/B group selects,
// and the sponge skin catalogue. The group numbers and the debug flag live in the preference store
// and are read on every access.
//
// References returned by the entry accessors point into the tree in force: a successful `SetData`
// replaces it, so take them again instead of keeping them.

#include "game/config/CurveKeys.h"
#include "game/config/GlobalConfigData.h"
#include "game/config/ShopData.h"
#include "game/config/StaticConfig.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Config {

class GlobalConfig : public Orlem::StaticConfig<GlobalConfig> {
public:
    using Data = GlobalConfigData;

    static constexpr std::string_view kGroupKey = "GlobalConfig.Group";
    static constexpr std::string_view kLevelGroupKey = "VextConfig.LevelGroup";
    static constexpr std::string_view kDebugModeKey = "GlobalConfigs.DebugMode";

    /// Base address of the remote tuning document, ending with "/".
    std::string address = "http://127.0.0.1:8642/";

    float cameraBuildingHeightMultiplier = 0.5f;
    float cameraBuildingPreviewDistanceMultiplier = 4.0f;
    float cameraBuildingPlayingDistanceMultiplier = 3.0f;
    float cameraBuildingMinDistance = 25.0f;
    float cameraWinBuildingDistance = 30.0f;
    float cameraStartLevelMovingDuration = 1.0f;
    float cameraWinMovingDuration = 5.0f;
    float buildingChangeSideDuration = 1.0f;
    float buildingWinRotationDuration = 10.0f;
    /// Easing of the win spin, built from the keys authored in the asset (none by default).
    engine::AnimationCurve buildingWinRotationCurve;
    std::int32_t minEmissionGem = 30;

    /// Seconds before the cancel control of the rewarded-video wait becomes usable.
    static constexpr float rewardedVideoMaxWaitingTime = 5.0f;
    /// Length of the extra-moves countdown, in seconds.
    static constexpr float extraMovementWaitingTime = 5.0f;
    /// Moves granted by the extra-moves video.
    static constexpr std::int32_t numberOfExtraMovemnts = 5;

    /// The sponge skin catalogue.
    static const ShopData& Shop();
    /// The update policy of the tree in force.
    static Data::Update& Update();
    /// The game-play entry in force (the group's row of `gamePlay`).
    static Data::GamePlay& GamePlay();
    /// The wheel-of-fortune entry in force.
    static Data::WheelOfFortune& WOF();
    /// The gem-reward entry in force.
    static Data::Rewards& Rewards();
    /// The advert-placement entry in force.
    static Data::Advertisement& Advertisement();
    /// The reminder entry in force.
    static Data::Notifications& Notifications();

    /// A/B group of the tuning lists (preference, default 0); any value names a row, negative
    /// ones included.
    static std::int32_t Group();
    /// Stores the A/B group of the tuning lists; the next accessor call uses it.
    static void SetGroup(std::int32_t value);
    /// A/B group of the level set (preference, default 0): 0 the first set, any other the second.
    static std::int32_t LevelGroup();
    /// Stores the A/B group of the level set.
    static void SetLevelGroup(std::int32_t value);
    /// Debug flag: true when the stored integer is greater than 0.
    static bool DebugMode();
    /// Stores the debug flag as 1 or 0.
    static void SetDebugMode(bool value);

    /// Replaces the tuning tree from a JSON document and saves a copy; false (logged, previous tree
    /// kept) for a document that does not read as a tree or has an empty tuning list.
    static bool SetData(std::string_view json);

    /// The building colours authored in the asset: what an entry read without colours answers.
    static const std::vector<Color>& AuthoredPalette();

    /// The tree in force, read only.
    static const Data& CurrentData() { return Instance().data; }

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(
            engine::JsonField("version", &GlobalConfig::version),
            engine::JsonField("address", &GlobalConfig::address),
            engine::JsonField("data", &GlobalConfig::data),
            engine::JsonField("shop", &GlobalConfig::shop),
            engine::JsonField("cameraBuildingHeightMultiplier", &GlobalConfig::cameraBuildingHeightMultiplier),
            engine::JsonField("cameraBuildingPreviewDistanceMultiplier", &GlobalConfig::cameraBuildingPreviewDistanceMultiplier),
            engine::JsonField("cameraBuildingPlayingDistanceMultiplier", &GlobalConfig::cameraBuildingPlayingDistanceMultiplier),
            engine::JsonField("cameraBuildingMinDistance", &GlobalConfig::cameraBuildingMinDistance),
            engine::JsonField("cameraWinBuildingDistance", &GlobalConfig::cameraWinBuildingDistance),
            engine::JsonField("cameraStartLevelMovingDuration", &GlobalConfig::cameraStartLevelMovingDuration),
            engine::JsonField("cameraWinMovingDuration", &GlobalConfig::cameraWinMovingDuration),
            engine::JsonField("buildingChangeSideDuration", &GlobalConfig::buildingChangeSideDuration),
            engine::JsonField("buildingWinRotationDuration", &GlobalConfig::buildingWinRotationDuration),
            engine::JsonField("buildingWinRotationCurve", &GlobalConfig::_winRotationCurveKeys),
            engine::JsonField("minEmissionGem", &GlobalConfig::minEmissionGem));
    }

protected:
    /// Builds the win curve, keeps the authored palette and checks the authored tree; the values
    /// in force stay the asset's until a remote document is applied.
    void OnInitialize() override;

private:
    Data data;
    ShopData shop;
    std::vector<Color> _authoredPalette;
    CurveKeys _winRotationCurveKeys;

    // Gives every entry without colours the authored palette.
    void FillColors(Data& tree) const;
};

}  // namespace Config

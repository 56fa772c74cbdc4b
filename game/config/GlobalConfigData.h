#pragma once
// The tuning tree that the configuration server may replace, and the schema of its JSON document.
// Each section is a list of alternative entries; the player's A/B group picks the entry in force.
// Reading a document starts from these defaults: a missing key keeps its default, a present list
// replaces the default list as a whole, unknown keys are ignored.

#include "engine/json/JsonFields.h"
#include "game/config/Color.h"
#include "game/config/Segment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Config {

struct GlobalConfigData {
    struct Update {
        enum class Mode : std::int32_t { Null = 0, Soft = 1, Force = 2 };
        /// Kept as read; nothing in the game acts on it yet.
        Mode mode = Mode::Null;

        static constexpr auto JsonFields() { return engine::JsonFieldList(engine::JsonField("mode", &Update::mode)); }
    };

    struct GamePlay {
        float touchCatcherThreshold = 30.0f;
        float spongeMovingDuration = 0.03f;
        std::int32_t spongePriceBase = 50;
        std::int32_t maximumRateUsReminderInOneSession = 3;
        std::int32_t joyLimit = 100;
        bool showLockedSponge = true;
        /// Building colours, one picked at random for each level. An entry read without colours
        /// is given the asset's authored palette by the configuration.
        std::vector<Color> availableColors;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(
                engine::JsonField("touchCatcherThreshold", &GamePlay::touchCatcherThreshold),
                engine::JsonField("spongeMovingDuration", &GamePlay::spongeMovingDuration),
                engine::JsonField("spongePriceBase", &GamePlay::spongePriceBase),
                engine::JsonField("maximumRateUsReminderInOneSession", &GamePlay::maximumRateUsReminderInOneSession),
                engine::JsonField("joyLimit", &GamePlay::joyLimit),
                engine::JsonField("showLockedSponge", &GamePlay::showLockedSponge),
                engine::JsonField("availableColors", &GamePlay::availableColors));
        }
    };

    struct WheelOfFortune {
        double bias = 0.15;
        float multiplier = 0.8f;
        float drift = -15.0f;
        std::int32_t totalSteps = 20;
        std::int32_t rewardBase = 50;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(engine::JsonField("bias", &WheelOfFortune::bias),
                                         engine::JsonField("multiplier", &WheelOfFortune::multiplier),
                                         engine::JsonField("drift", &WheelOfFortune::drift),
                                         engine::JsonField("totalSteps", &WheelOfFortune::totalSteps),
                                         engine::JsonField("rewardBase", &WheelOfFortune::rewardBase));
        }
    };

    struct Rewards {
        std::int32_t minOfflineGiftLeaveTime = 60;
        std::int32_t maxPossibleOfflineGift = 200;
        float offlineGiftMultiplier = 0.1f;
        std::int32_t paintedCellBias = 15;
        float paintedCellFactor = 0.5f;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(engine::JsonField("minOfflineGiftLeaveTime", &Rewards::minOfflineGiftLeaveTime),
                                         engine::JsonField("maxPossibleOfflineGift", &Rewards::maxPossibleOfflineGift),
                                         engine::JsonField("offlineGiftMultiplier", &Rewards::offlineGiftMultiplier),
                                         engine::JsonField("paintedCellBias", &Rewards::paintedCellBias),
                                         engine::JsonField("paintedCellFactor", &Rewards::paintedCellFactor));
        }
    };

    struct CrossVideo {
        std::string name;
        std::string url;
        std::string link;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(engine::JsonField("name", &CrossVideo::name),
                                         engine::JsonField("url", &CrossVideo::url),
                                         engine::JsonField("link", &CrossVideo::link));
        }
    };

    struct Advertisement {
        using Segment = Config::Segment;

        /// The hint's zone where a document names none.
        static constexpr const char* kHintZone = "house-rewarded-hint";
        static Segment ZonedSegment(const char* zone) {
            Segment s;
            s.zones = {zone};
            return s;
        }

        std::int32_t noThanksDelayTime = 5;
        std::int32_t interstitialMinLevel = 4;
        Segment offlineGiftRewarded;
        Segment getGemRewarded;
        Segment winMultiplyRewarded;
        Segment mainBanner;
        Segment spinAgainRewarded;
        Segment wallFinishedInterstitial;
        Segment levelFinishedInterstitial;
        Segment sidePaint;
        Segment alwaysAvalable;
        Segment extraMovemnts;
        Segment challengingLevel;
        /// The video that shows the next slide of a challenging wall. Older documents have no such
        /// key: their entries keep this default zone, so the hint works under them too.
        Segment hint = ZonedSegment(kHintZone);
        std::int32_t crossVideoMinLevel = 4;
        std::vector<CrossVideo> crossVideos;
        /// Free space, in MiB, that downloading the cross-promotion videos always leaves on the
        /// player's storage, so that saving progress never runs out of room because of them.
        std::int32_t crossVideoReserveMegabytes = 64;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(
                engine::JsonField("noThanksDelayTime", &Advertisement::noThanksDelayTime),
                engine::JsonField("interstitialMinLevel", &Advertisement::interstitialMinLevel),
                engine::JsonField("offlineGiftRewarded", &Advertisement::offlineGiftRewarded),
                engine::JsonField("getGemRewarded", &Advertisement::getGemRewarded),
                engine::JsonField("winMultiplyRewarded", &Advertisement::winMultiplyRewarded),
                engine::JsonField("mainBanner", &Advertisement::mainBanner),
                engine::JsonField("spinAgainRewarded", &Advertisement::spinAgainRewarded),
                engine::JsonField("wallFinishedInterstitial", &Advertisement::wallFinishedInterstitial),
                engine::JsonField("levelFinishedInterstitial", &Advertisement::levelFinishedInterstitial),
                engine::JsonField("sidePaint", &Advertisement::sidePaint),
                engine::JsonField("alwaysAvalable", &Advertisement::alwaysAvalable),
                engine::JsonField("extraMovemnts", &Advertisement::extraMovemnts),
                engine::JsonField("challengingLevel", &Advertisement::challengingLevel),
                engine::JsonField("hint", &Advertisement::hint),
                engine::JsonField("crossVideoMinLevel", &Advertisement::crossVideoMinLevel),
                engine::JsonField("crossVideos", &Advertisement::crossVideos),
                engine::JsonField("crossVideoReserveMegabytes", &Advertisement::crossVideoReserveMegabytes));
        }
    };

    struct Notif {
        /// Seconds from leaving the game to the notification.
        std::int32_t delay = 86400;
        /// Alternative "title|message" texts, used in turn.
        std::vector<std::string> texts;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(engine::JsonField("delay", &Notif::delay), engine::JsonField("texts", &Notif::texts));
        }
    };

    struct Notifications {
        std::vector<Notif> items;

        static constexpr auto JsonFields() {
            return engine::JsonFieldList(engine::JsonField("items", &Notifications::items));
        }
    };

    Update update;
    std::vector<GamePlay> gamePlay{GamePlay{}};
    std::vector<WheelOfFortune> WOF{WheelOfFortune{}};
    std::vector<Rewards> rewards{Rewards{}};
    std::vector<Advertisement> advertises{Advertisement{}};
    std::vector<Notifications> notification{Notifications{}};

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("update", &GlobalConfigData::update),
                                     engine::JsonField("gamePlay", &GlobalConfigData::gamePlay),
                                     engine::JsonField("WOF", &GlobalConfigData::WOF),
                                     engine::JsonField("rewards", &GlobalConfigData::rewards),
                                     engine::JsonField("advertises", &GlobalConfigData::advertises),
                                     engine::JsonField("notification", &GlobalConfigData::notification));
    }
};

}  // namespace Config

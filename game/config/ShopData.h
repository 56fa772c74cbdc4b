#pragma once
// The sponge skin catalogue, authored in the configuration asset only: buyable skins are bought in
// the shop, reward skins are only won on the wheel of fortune.

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

namespace Config {

struct SpongeData {
    /// Skin identifier, used in the player record and in resource paths.
    std::string id;
    /// True for skins only won on the wheel, false for skins bought in the shop.
    bool isReward = false;

    bool operator==(const SpongeData&) const = default;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("id", &SpongeData::id),
                                     engine::JsonField("isReward", &SpongeData::isReward));
    }
};

struct ShopData {
    /// Every skin, in catalogue order.
    std::vector<SpongeData> spongeData;

    /// A new list of the reward skins, in catalogue order.
    std::vector<SpongeData> GetRewardSpongeList() const;
    /// A new list of the buyable skins, in catalogue order.
    std::vector<SpongeData> GetBuyableSpongeList() const;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("spongeData", &ShopData::spongeData));
    }
};

}  // namespace Config

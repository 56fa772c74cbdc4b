/*
 * Splits the sponge catalogue by its reward flag into freshly built lists; one pass in order keeps
 * the catalogue's sequence and leaves the catalogue itself unchanged.
 */
#include "game/config/ShopData.h"

namespace Config {
namespace {
std::vector<SpongeData> Filter(const std::vector<SpongeData>& all, bool reward) {
    std::vector<SpongeData> out;
    for (const SpongeData& sponge : all)
        if (sponge.isReward == reward) out.push_back(sponge);
    return out;
}
}  // namespace

std::vector<SpongeData> ShopData::GetRewardSpongeList() const { return Filter(spongeData, true); }
std::vector<SpongeData> ShopData::GetBuyableSpongeList() const { return Filter(spongeData, false); }

}  // namespace Config

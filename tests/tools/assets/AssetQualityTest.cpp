// Quality of what the build made: pictures with a silhouette and more than one colour, no two
// pictures or skins alike, clips at a sane level with faded ends.

#include "GeneratedAssets.h"

#include "Palette.h"
#include "Pictures.h"
#include "Skins.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace facadia::test {
namespace {

// Returns loader paths in manifest order: with ".png", "Resources/Images/a.png" becomes
// "Images/a". Entries outside Resources/, such as contact-sheet.png, come back empty from
// ResourcePathOf and are skipped.
std::vector<std::string> ManifestResources(const std::string& extension) {
    std::vector<std::string> paths;
    for (const std::string& f : ManifestFiles())
        if (std::string p = ResourcePathOf(f, extension); !p.empty()) paths.push_back(p);
    return paths;
}

// Takes the background flag from the picture list, since the PNG files are not asked for it. No
// skins are passed in, so a skin's picture is not listed here and has to meet the silhouette rule.
// The paths compare equal to manifest paths because MakeAssets writes each picture to its path
// plus ".png".
std::set<std::string> BackgroundPictures() {
    std::set<std::string> backgrounds;
    for (const assets::Picture& p : assets::MakePictures({}))
        if (p.background) backgrounds.insert(p.path);
    return backgrounds;
}

class AssetQualityTest : public GeneratedAssetsTest {};

TEST_F(AssetQualityTest, PicturesHaveASilhouetteAndMoreThanOneColour) {
    const std::vector<std::string> pictures = ManifestResources(".png");
    // A missing or short manifest would let the loop below pass without checking much, so the
    // count is asserted first.
    ASSERT_GE(pictures.size(), 60u);
    const std::set<std::string> backgrounds = BackgroundPictures();
    for (const std::string& path : pictures) {
        auto tex = engine::Resources::Load<engine::Texture>(path);
        ASSERT_TRUE(tex) << path;
        const auto& px = tex->Pixels();
        const std::size_t count = px.size() / 4;
        std::size_t clear = 0;
        std::set<int> colours;  // opaque colours, in coarse steps so anti-aliasing does not count
        for (std::size_t i = 0; i < count; ++i) {
            if (px[i * 4 + 3] == 0) ++clear;
            // Dividing by 32 leaves eight steps per channel: 100 and 127 both become 3, while 128
            // becomes 4. The three steps are packed into one int as the set's key.
            if (px[i * 4 + 3] > 200) colours.insert((px[i * 4] / 32) << 16 | (px[i * 4 + 1] / 32) << 8 | px[i * 4 + 2] / 32);
        }
        if (!backgrounds.count(path)) {
            // More than a fiftieth of the pixels must be fully transparent: of 4096 pixels, 4096 /
            // 50 gives 81, so at least 82.
            EXPECT_GT(clear, count / 50) << path << " has no transparent outside";
        }
        EXPECT_GE(colours.size(), 2u) << path << " is one flat colour";
    }
}

TEST_F(AssetQualityTest, NoTwoPicturesAreTheSame) {
    std::map<std::string, std::string> seen;  // pixels as bytes -> the first path that had them
    for (const std::string& path : ManifestResources(".png")) {
        auto tex = engine::Resources::Load<engine::Texture>(path);
        ASSERT_TRUE(tex) << path;
        const auto& px = tex->Pixels();
        // emplace leaves an existing entry alone, so on a repeat it->second still names the
        // earlier path.
        auto [it, fresh] = seen.emplace(std::string(px.begin(), px.end()), path);
        EXPECT_TRUE(fresh) << path << " is the same picture as " << it->second;
    }
}

// A skin's look as the renderer would see it: each part's mesh, colour and placement.
std::string Signature(const engine::GameObject& skin) {
    std::string s;
    for (const engine::MeshRenderer* r : skin.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::GameObject& o = r->gameObject();
        const auto* filter = o.GetComponent<engine::MeshFilter>();
        const glm::vec4 c = r->Color();
        const glm::vec3 p = o.transform().LocalPosition(), k = o.transform().LocalScale();
        // Values that agree to three decimals count as equal. Parts are joined in the order the
        // renderers are returned, so the same parts in another order give another signature.
        s += fmt::format("{}:{:.3f},{:.3f},{:.3f}@{:.3f},{:.3f},{:.3f}x{:.3f},{:.3f},{:.3f};",
                         filter && filter->mesh ? filter->mesh->name : "-", c.r, c.g, c.b, p.x, p.y, p.z, k.x, k.y, k.z);
    }
    return s;
}

TEST_F(AssetQualityTest, EverySkinIsItsOwnAndRewardSkinsHaveMoreToThem) {
    std::map<std::string, std::string> seen;
    std::size_t buyableParts = 0, rewardParts = 0, buyable = 0, reward = 0;
    for (const Config::SpongeData& s : CatalogueShop().spongeData) {
        auto skin = engine::Resources::Load<engine::GameObject>("Sponges/" + s.id + "/" + s.id);
        ASSERT_TRUE(skin) << s.id;
        const std::string sig = Signature(*skin);
        EXPECT_FALSE(sig.empty()) << s.id << " draws nothing";
        auto [it, fresh] = seen.emplace(sig, s.id);
        EXPECT_TRUE(fresh) << s.id << " looks exactly like " << it->second;
        const std::size_t parts = skin->GetComponentsInChildren<engine::MeshRenderer>(true).size();
        (s.isReward ? rewardParts : buyableParts) += parts;
        ++(s.isReward ? reward : buyable);
    }
    // Both counts are divisors below, so an empty group has to stop the test here.
    ASSERT_GT(buyable, 0u);
    ASSERT_GT(reward, 0u);
    // Compares average parts per skin. The casts matter: 7 parts over 2 skins and 10 over 3 are
    // 3.5 and 3.33, but integer division would make both 3.
    EXPECT_GT(static_cast<double>(rewardParts) / reward, static_cast<double>(buyableParts) / buyable);
}

// Full scale, 32768, is 0 dB and half of it is about -6.02. An amplitude of 0 gives minus
// infinity, so a silent clip fails the lower bound below.
double Dbfs(double amplitude) { return 20.0 * std::log10(amplitude / 32768.0); }

TEST_F(AssetQualityTest, ClipsPeakInRangeAndFadeAtBothEnds) {
    const std::vector<std::string> clips = ManifestResources(".wav");
    // An exact count: adding or removing a sound in MakeSounds means changing this number too.
    ASSERT_EQ(clips.size(), 10u);
    for (const std::string& path : clips) {
        auto clip = engine::Resources::Load<engine::AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        const auto& s = clip->Samples();
        ASSERT_FALSE(s.empty()) << path;
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The two bounds admit peaks from about 16423 to about 30935.
        EXPECT_GE(Dbfs(peak), -6.0) << path;
        EXPECT_LE(Dbfs(peak), -0.5) << path;
        // The first half millisecond and the last millisecond stay well under the peak.
        const std::size_t head = static_cast<std::size_t>(clip->SampleRate()) / 2000;
        // At 44100 Hz the tail is 44 samples and the head 22.
        const std::size_t tail = static_cast<std::size_t>(clip->SampleRate()) / 1000;
        int headPeak = 0, tailPeak = 0;
        for (std::size_t i = 0; i < head; ++i) headPeak = std::max(headPeak, std::abs(static_cast<int>(s[i])));
        for (std::size_t i = s.size() - tail; i < s.size(); ++i) tailPeak = std::max(tailPeak, std::abs(static_cast<int>(s[i])));
        EXPECT_LT(headPeak, peak / 2) << path << " starts without a fade";
        EXPECT_LT(tailPeak, peak / 10) << path << " ends without a fade";
        // 328 is about one percent of full scale, so a clip starts and ends close to silence
        // whatever its peak.
        EXPECT_LE(std::abs(static_cast<int>(s.front())), 328) << path;
        EXPECT_LE(std::abs(static_cast<int>(s.back())), 328) << path;
        EXPECT_LE(clip->Length(), 1.5) << path;
    }
}

TEST_F(AssetQualityTest, RepeatedClipsAreShortEnoughToRepeatQuickly) {
    for (const char* name : {"Sounds/spongeMove", "Sounds/wofArrow"}) {
        auto clip = engine::Resources::Load<engine::AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_LE(clip->Length(), 0.1) << name;
    }
}

TEST(AssetPaletteTest, PaintedAndUnpaintedDifferInBrightness) {
    namespace pal = assets::palette;
    // The difference is signed, so the unpainted colour must be the lighter one. If its luma were
    // 0.85, the painted colour could reach 0.60 at most and each building colour 0.65.
    EXPECT_GE(pal::kUnpainted.Luma() - pal::kPainted.Luma(), 0.25f);
    // Every building colour also stands apart from the unpainted wall in grey scale.
    for (const assets::Colour& c : pal::kBuildings)
        EXPECT_GE(pal::kUnpainted.Luma() - c.Luma(), 0.2f) << c.r << " " << c.g << " " << c.b;
}

}  // namespace
}  // namespace facadia::test

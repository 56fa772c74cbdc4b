#pragma once
// The house-ad network's presence on screen: a canvas above every other one holding the
// full-screen ad card and the banner strip.
//
//   HouseAds                 canvas, drawn over everything
//     Card                   full-screen panel that catches every press beneath it
//       Title, Countdown     text labels
//       Close                the close control, shown once the countdown allows it
//     Banner                 strip along the bottom edge, an advert for the app itself
//       Icon, Label, Tagline the app's icon, its name and a line about it
//       Action               the call to action at the right
//       AdTag                the "Ad" mark in the corner
//
// The component also owns the network's delayed answers, so they die with the world.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace ads {

class HouseAdScreen final : public engine::ComponentOf<HouseAdScreen> {
public:
    static constexpr const char* kObjectName = "HouseAds";
    /// Above every canvas the game makes.
    static constexpr int kSortingOrder = 30000;
    /// Height of the banner strip in canvas units (reference 1080 x 1920).
    static constexpr float kBannerHeight = 160.0f;
    /// The banner's picture of the app it promotes: the app's own icon.
    static constexpr const char* kIconPicture = "app_icon";
    /// The banner's line under the app's name, and its call to action.
    static constexpr const char* kTagline = "Paint every wall in town";
    static constexpr const char* kActionCaption = "PLAY";

    /// Makes the screen object, kept across scene changes, with the card and banner hidden.
    static HouseAdScreen& Create(engine::Scene& scene);

    /// Puts up the card. After `seconds` of game time `onCountdownEnd` runs and the close control
    /// appears (at once when `closeEarly`); pressing it hides the card and runs `onClose`.
    void ShowCard(const std::string& title, float seconds, bool closeEarly, std::function<void()> onCountdownEnd,
                  std::function<void()> onClose);
    /// Whether the card is on screen.
    bool CardShowing() const;
    /// Shows the banner strip with `text` as its title.
    void ShowBanner(const std::string& text);
    /// Removes the banner strip.
    void HideBanner();
    /// Whether the banner strip is on screen.
    bool BannerShowing() const;

    /// Keeps the countdown label current.
    void Update() override;

private:
    void Build();
    void EndCountdown();
    void CloseCard();
    void RefreshCountdown();

    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::GameObject> _close;
    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Text> _bannerLabel;
    engine::DelayedCallHandle _countdownCall;
    engine::Ticks _countdownEnd = 0;
    bool _counting = false;
    std::function<void()> _onCountdownEnd;
    std::function<void()> _onClose;
};

}  // namespace ads

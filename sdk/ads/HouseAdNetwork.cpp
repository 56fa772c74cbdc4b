/*
 * Plays an advertising network from settings and a random draw. A request waits out the configured
 * latency, then either records its zone as loaded or reports an error. Show uses up that record
 * and puts a card on the HouseAdScreen, whose countdown and closing drive the reward and closed
 * callbacks. Banners take two steps: ShowBanner obtains a zone, and DisplayBanner draws only while
 * one is held. Delayed answers are scheduled on the screen, so they need a current World.
 */
#include "HouseAdNetwork.h"

#include "HouseAdScreen.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace ads {

HouseAdNetwork::HouseAdNetwork(HouseAdSettings initial) : settings(initial), _random(initial.seed) {}

// Dropping the token first turns calls still scheduled on the screen into no-ops, since their
// lambdas hold a raw this.
HouseAdNetwork::~HouseAdNetwork() {
    _alive.reset();
    if (HouseAdScreen* screen = _screen.Get()) {
        if (engine::Scene* scene = screen->gameObject().GetScene()) scene->Destroy(screen->gameObject());
    }
}

// A changed settings.seed has no effect until this runs; the same seed then repeats the same
// sequence of fills.
void HouseAdNetwork::Reseed() { _random.seed(settings.seed); }

// Creates the screen on first need and again whenever the handle comes back empty. Null means
// there is no current world.
HouseAdScreen* HouseAdNetwork::Screen() {
    if (HouseAdScreen* screen = _screen.Get()) return screen;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    _screen = &HouseAdScreen::Create(world->GetScene());
    return _screen.Get();
}

bool HouseAdNetwork::Later(float seconds, std::function<void()> call) {
    HouseAdScreen* screen = Screen();
    if (!screen) {
        engine::Log::Error("House ads: no running world to answer in; the operation is dropped");
        return false;
    }
    // A weak reference lets the call find out at run time whether the network still exists,
    // without keeping it alive.
    std::weak_ptr<char> alive = _alive;
    screen->ScheduleCall(
        [alive, call = std::move(call)] {
            if (!alive.expired()) call();
        },
        seconds);
    return true;
}

bool HouseAdNetwork::DrawFill() {
    if (settings.fillRate <= 0.0) return false;
    if (settings.fillRate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < settings.fillRate;
}

void HouseAdNetwork::RequestRewardedVideo(const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) {
    Request(Kind::Rewarded, zoneId, std::move(onResponse), std::move(onError));
}

void HouseAdNetwork::RequestInterstitial(const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) {
    Request(Kind::Interstitial, zoneId, std::move(onResponse), std::move(onError));
}

void HouseAdNetwork::Request(Kind kind, const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) {
    ++_requests;
    // The outcome is decided when the answer comes, so settings changed meanwhile count.
    Later(settings.latencySeconds, [this, kind, zoneId, onResponse = std::move(onResponse), onError = std::move(onError)] {
        if (settings.requestError) {
            if (onError) onError({zoneId, "network error"});
        } else if (!DrawFill()) {
            if (onError) onError({zoneId, "no fill"});
        } else {
            // One entry per zone: a second answer for the same zone replaces the kind and does not
            // add another show.
            _loaded[zoneId] = kind;
            if (onResponse) onResponse(zoneId);
        }
    });
}

void HouseAdNetwork::Show(const std::string& zoneId, ShowCallbacks callbacks) {
    HouseAdScreen* screen = Screen();
    // The reference captures last only for this call, so the scheduled lambda takes its own
    // copies; message is always a string literal.
    auto fail = [this, &callbacks, &zoneId](const char* message) {
        Later(0.0f, [error = callbacks.error, zoneId, message] {
            if (error) error({zoneId, message});
        });
    };
    if (!screen) {
        engine::Log::Error("House ads: no running world to show zone '{}' in", zoneId);
        return;
    }
    auto loaded = _loaded.find(zoneId);
    if (settings.showError) {
        // A forced failure still uses up the loaded advert, so the zone must be requested again.
        if (loaded != _loaded.end()) _loaded.erase(loaded);
        return fail("show failed");
    }
    if (loaded == _loaded.end()) return fail("nothing loaded for this zone");
    // Checked before the entry is erased, so the advert stays loaded for another try.
    if (screen->CardShowing()) return fail("another advert is on screen");

    const Kind kind = loaded->second;
    _loaded.erase(loaded);
    const bool rewarded = kind == Kind::Rewarded;
    const float seconds = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    std::weak_ptr<char> alive = _alive;
    // These two callbacks go straight to the card, not through Later, so each makes its own check
    // of the token.
    auto onCountdownEnd = [alive, rewarded, zoneId, reward = callbacks.rewarded] {
        if (!alive.expired() && rewarded && reward) reward(zoneId);
    };
    auto onClose = [alive, zoneId, closed = callbacks.closed] {
        if (!alive.expired() && closed) closed(zoneId);
    };
    screen->ShowCard(rewarded ? "Watch to the end for your reward" : "A word from the house", seconds,
                     settings.earlyClose, std::move(onCountdownEnd), std::move(onClose));
    Later(0.0f, [zoneId, opened = std::move(callbacks.opened)] {
        if (opened) opened(zoneId);
    });
}

void HouseAdNetwork::ShowBanner(const std::string& zoneId, int bannerType, int horizontalGravity, int verticalGravity,
                                ZoneCallback onResponse, ErrorCallback onError) {
    ++_requests;
    // Only layout 1/2/5 is accepted; 1/2/3, say, is refused with no latency and no fill draw,
    // though it still counts as a request.
    if (bannerType != kBannerTypeStandard || horizontalGravity != kGravityCenterHorizontal ||
        verticalGravity != kGravityBottom) {
        Later(0.0f, [zoneId, onError = std::move(onError), bannerType, horizontalGravity, verticalGravity] {
            if (onError)
                onError({zoneId, fmt::format("unsupported banner layout {}/{}/{}", bannerType, horizontalGravity,
                                             verticalGravity)});
        });
        return;
    }
    Later(settings.latencySeconds, [this, zoneId, onResponse = std::move(onResponse), onError = std::move(onError)] {
        if (settings.requestError) {
            if (onError) onError({zoneId, "network error"});
        } else if (!DrawFill()) {
            if (onError) onError({zoneId, "no fill"});
        } else {
            _bannerZone = zoneId;
            if (onResponse) onResponse(zoneId);
        }
    });
}

void HouseAdNetwork::DisplayBanner() {
    if (_bannerZone.empty()) return;
    if (HouseAdScreen* screen = Screen()) screen->ShowBanner(engine::Application::ProductName());
}

void HouseAdNetwork::HideBanner() {
    // Forgetting the zone means DisplayBanner does nothing until another ShowBanner is answered.
    // The handle is read directly, so hiding never creates a screen.
    _bannerZone.clear();
    if (HouseAdScreen* screen = _screen.Get()) screen->HideBanner();
}

}  // namespace ads

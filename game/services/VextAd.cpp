#include "game/services/VextAd.h"

#include "game/services/AdMono.h"
#include "sdk/ads/HouseAdNetwork.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <string>

engine::Ref<VextAd::AdMono> VextAd::admono;
std::function<void()> VextAd::OnRewardedShowStarts;
VextAd::OnPreRequestCallback VextAd::OnPreRequest = [](Segment&) { return true; };
VextAd::SegmentCallback VextAd::OnError;
VextAd::SegmentCallback VextAd::OnLoaded;
VextAd::SegmentCallback VextAd::OnOpen;
VextAd::SegmentCallback VextAd::OnClose;
int VextAd::_showsOnScreen = 0;
std::unique_ptr<ads::AdNetwork> VextAd::_network;

namespace {


constexpr const char* kRelayObjectName = "VextAd";

// What sets the kinds of request apart. Request picks a row by the enum's value, so the rows must
// follow the order of Kind.
struct KindRules {
    bool rewardedVideo;      // asks the network for a rewarded video (else an interstitial)
    // When set, OnPreRequest may stop the request, and the callback is then not called at all.
    bool consultsPreRequest;
    bool resetsCancelFlag;
    const char* logPrefix;
};

// A placement reached from a network callback: it may have been destroyed or overwritten by a
// newly applied configuration since the call was made, and then it is left alone.
struct SegmentHandle {
    explicit SegmentHandle(VextAd::Segment& s) : segment(&s), alive(s.LifetimeToken()) {}
    VextAd::Segment* Get() const { return alive.expired() ? nullptr : segment; }
    VextAd::Segment* segment;
    std::weak_ptr<const void> alive;
};

// Looks the placement up again, because the caller's callback, often run just before, may have
// destroyed it; the hook then stays silent.
void Fire(const VextAd::SegmentCallback& hook, const SegmentHandle& handle) {
    if (!hook) return;
    if (VextAd::Segment* s = handle.Get()) hook(*s);
}

std::string NetworkName() { return VextAd::Network().Name(); }

// The object is kept across scene loads so that a delayed answer is not lost with its scene.
// Storing the relay in admono is left to the caller.
VextAd::AdMono& MakeRelay(engine::World& world) {
    engine::GameObject& object = world.GetScene().CreateObject(kRelayObjectName);
    auto& relay = object.AddComponent<VextAd::AdMono>();
    world.GetScene().DontDestroyOnLoad(object);
    return relay;
}

}  // namespace

void VextAd::ResetHooks() {
    _showsOnScreen = 0;
    OnPreRequest = [](Segment&) { return true; };
    OnError = nullptr;
    OnLoaded = nullptr;
    OnOpen = nullptr;
    OnClose = nullptr;
    OnRewardedShowStarts = nullptr;
}

void VextAd::OnRuntimeInitialized() {
    ResetHooks();
    // A second start-up replaces the relay rather than leave two of them.
    if (AdMono* old = admono.Get()) engine::Destroy(old->gameObject());
    admono.Reset();
    if (engine::World* world = engine::World::Current())
        admono = &MakeRelay(*world);
    else
        engine::Log::Error("VextAd: no running world to make the relay object in");
}

void VextAd::OnRuntimeShutdown() {
    ResetHooks();
    if (AdMono* relay = admono.Get()) engine::Destroy(relay->gameObject());
    admono.Reset();
    _network.reset();
}

void VextAd::SetNetwork(std::unique_ptr<ads::AdNetwork> network) { _network = std::move(network); }

ads::AdNetwork& VextAd::Network() {
    // Made on first use, so after SetNetwork(nullptr) or a shutdown the next call starts a
    // house-ad network. Fetch the reference anew each time, as it ends when the network is
    // replaced.
    if (!_network) _network = std::make_unique<ads::HouseAdNetwork>();
    return *_network;
}

void VextAd::Defer(ResultCallback callback, bool arg) {
    if (!callback) return;
    AdMono* relay = admono.Get();
    if (!relay) {
        // The world that held the relay is gone (or start-up never ran): make it again rather
        // than lose the answer.
        engine::World* world = engine::World::Current();
        if (!world) {
            engine::Log::Error("VextAd: no running world to deliver an answer in; answer {} dropped", arg);
            return;
        }
        relay = &MakeRelay(*world);
        admono = relay;
    }
    relay->Call(std::move(callback), arg);
}

void VextAd::Request(Kind kind, Segment& segment, ResultCallback callback) {
    static const KindRules kRules[] = {
        {true, false, true, "VextAd.Rewarded.Request: "},
        {false, true, false, "VextAd.Interstitial.Request: "},
        {false, true, true, "VextAd.Interstitial.Request: "},
        {false, true, true, "VextAd.Interstitial.Request: "},
    };
    const KindRules& rules = kRules[static_cast<int>(kind)];

    if (rules.resetsCancelFlag) rewardedVideoRequestCancelled = false;
    if (rules.consultsPreRequest && OnPreRequest && !OnPreRequest(segment)) return;

    const std::string zone = segment.ZoneId();
    engine::Log::Info("{}{}", rules.logPrefix, zone);
    if (zone.empty()) {
        Defer(std::move(callback), false);
        return;
    }
    if (segment.IsReady()) {
        Defer(std::move(callback), true);
        return;
    }

    const SegmentHandle handle(segment);
    auto onResponse = [handle, callback](const std::string& responseZone) {
        if (Segment* s = handle.Get()) {
            s->ResponseZone = responseZone;
        } else {
            engine::Log::Info("VextAd: advert for zone {} loaded for a placement that is gone", responseZone);
        }
        if (callback) callback(true);
        Fire(OnLoaded, handle);
    };
    const char* type = rules.rewardedVideo ? "rewarded video" : "interstitial";
    auto onError = [handle, callback, type](const ads::AdError& error) {
        engine::Log::Info("{}: {} request failed: {}", NetworkName(), type, error.message);
        if (callback) callback(false);
        Fire(OnError, handle);
    };
    if (rules.rewardedVideo)
        Network().RequestRewardedVideo(zone, std::move(onResponse), std::move(onError));
    else
        Network().RequestInterstitial(zone, std::move(onResponse), std::move(onError));
}

void VextAd::ShowAd(bool interestitial, Segment& segment, ResultCallback callback) {
    engine::Log::Info("VextAd.ShowAd: {}", segment.ResponseZone);
    if (!segment.IsReady()) {
        // Nothing is shown, so nothing will ever report a close: the flag keeps its value rather
        // than stay raised for the rest of the run.
        Defer(std::move(callback), false);
        return;
    }
    if (!segment._showOnScreen.expired()) {
        // A second tap while the advert is up: the network would refuse it, and that refusal
        // must not settle the placement or lower the flag under the advert still on screen.
        engine::Log::Info("VextAd.ShowAd: an advert of zone {} is on screen already; this show answers false",
                          segment.ResponseZone);
        Defer(std::move(callback), false);
        return;
    }
    if (OnRewardedShowStarts) OnRewardedShowStarts();

    // Each show is answered once, when its card has gone (closed, or failed): a reward reported
    // while the card is still up is kept for that answer, so that what it pays for is presented
    // to a player who can see it, and an advert stays "on screen" until it is. Whatever the
    // placement has loaded since is another advert's, and stays.
    struct Show {
        bool answered = false;
        bool rewarded = false;
    };
    auto show = std::make_shared<Show>();
    segment._showOnScreen = show;
    // The loaded advert is used up by this show: a request made while its card is up loads the
    // next one, which the close must not forget.
    const std::string shownZone = segment.ResponseZone;
    segment.ResponseZone.clear();
    ++_showsOnScreen;
    const SegmentHandle handle(segment);
    auto settle = [handle, callback, show](bool result, const SegmentCallback& hook) {
        if (show->answered) return;
        show->answered = true;
        --_showsOnScreen;
        Segment* s = handle.Get();
        if (s) s->_showOnScreen.reset();
        if (callback) callback(result);
        Fire(hook, handle);
    };
    ads::ShowCallbacks callbacks;
    callbacks.opened = [handle](const std::string& zone) {
        engine::Log::Info("{}: advert opened, zone {}", NetworkName(), zone);
        Fire(OnOpen, handle);
    };
    callbacks.closed = [settle, interestitial, show](const std::string& zone) {
        engine::Log::Info("{}: advert closed, zone {}", NetworkName(), zone);
        settle(interestitial || show->rewarded, OnClose);
    };
    callbacks.rewarded = [show](const std::string& zone) {
        engine::Log::Info("{}: advert rewarded, zone {}", NetworkName(), zone);
        show->rewarded = true;
    };
    callbacks.error = [settle, show](const ads::AdError& error) {
        engine::Log::Info("{}: advert show error: {}", NetworkName(), error.message);
        settle(show->rewarded, OnError);
    };
    Network().Show(shownZone, std::move(callbacks));
}

void VextAd::Banner::Show(Segment& segment) {
    // A veto leaves a banner already up as it is, whereas an empty zone takes it down.
    if (OnPreRequest && !OnPreRequest(segment)) return;
    const std::string zone = segment.ZoneId();
    engine::Log::Info("VextAd.Banner.Show: {}", zone);
    if (zone.empty()) {
        Hide();
        return;
    }
    const SegmentHandle handle(segment);
    // The banner is displayed once its load is reported, with OnLoaded before and OnOpen after.
    // Banners are not counted, so ShowingAd ignores them.
    Network().ShowBanner(
        zone, ads::AdNetwork::kBannerTypeStandard, ads::AdNetwork::kGravityCenterHorizontal,
        ads::AdNetwork::kGravityBottom,
        [handle](const std::string&) {
            Fire(OnLoaded, handle);
            Network().DisplayBanner();
            Fire(OnOpen, handle);
        },
        [handle](const ads::AdError& error) {
            engine::Log::Info("{}: banner error: {}", NetworkName(), error.message);
            Fire(OnError, handle);
        });
}

void VextAd::Banner::Hide() { Network().HideBanner(); }

void VextAd::Rewarded::Request(Segment& segment, ResultCallback callback) {
    // The qualifier is needed: plain Request in here would find Rewarded::Request itself, which
    // takes no Kind.
    VextAd::Request(Kind::Rewarded, segment, std::move(callback));
}

void VextAd::Rewarded::Show(Segment& segment, ResultCallback callback) {
    if (rewardedVideoRequestCancelled) return;
    ShowAd(false, segment, std::move(callback));
}

void VextAd::Interstitial::Request(Segment& segment, ResultCallback callback) {
    VextAd::Request(Kind::Interstitial, segment, std::move(callback));
}

void VextAd::Interstitial::Show(Segment& segment, ResultCallback callback) {
    ShowAd(true, segment, std::move(callback));
}

void VextAd::SidePainterAd::Request(Segment& segment, ResultCallback callback) {
    VextAd::Request(Kind::SidePainter, segment, std::move(callback));
}

void VextAd::SidePainterAd::Show(Segment& segment, ResultCallback callback) {
    if (rewardedVideoRequestCancelled) return;
    ShowAd(true, segment, std::move(callback));
}

void VextAd::ExtraMovementsAd::Request(Segment& segment, ResultCallback callback) {
    // Has the same rules as SidePainter: it can be vetoed, lowers the cancel flag and asks for an
    // interstitial.
    VextAd::Request(Kind::ExtraMovements, segment, std::move(callback));
}

void VextAd::ExtraMovementsAd::Show(Segment& segment, ResultCallback callback) {
    if (rewardedVideoRequestCancelled) return;
    ShowAd(true, segment, std::move(callback));
}

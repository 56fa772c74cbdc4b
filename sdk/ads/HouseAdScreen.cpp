/*
 * Builds a canvas in code, with a full-screen card and a bottom strip, and runs the card's
 * countdown. Build makes both parts once and leaves them hidden; after that, showing and hiding
 * only switch objects on and off and change texts. ShowCard stores two handlers and schedules
 * EndCountdown, while Update redraws the remaining seconds until then. CloseCard drops a countdown
 * still running, so the end handler runs only if the time was sat out. Each handler leaves its
 * field before it runs, so it may call ShowCard again.
 */
#include "HouseAdScreen.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

namespace ads {
namespace {

// A child rectangle spanning the given fractions of its parent.
engine::RectTransform& Span(engine::GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max) {
    engine::GameObject& o = parent.CreateChild(name);
    auto& rect = engine::RectTransform::Of(o);
    rect.SetAnchors(min, max);
    // With no size of its own the rectangle is exactly the span between its anchors. Where min
    // equals max that is a point, and the caller must set a size, as Build does for the close
    // control.
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

engine::Text& Label(engine::GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max, int size) {
    auto& text = Span(parent, name, min, max).gameObject().AddComponent<engine::Text>();
    text.fontSize = size;
    // The label on the close control covers all of it and must not take the press from the button.
    text.raycastTarget = false;
    return text;
}

// A child rectangle of `size` whose centre sits `at` from the point `anchor` (fractions) of its
// parent.
engine::RectTransform& Place(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 at) {
    engine::GameObject& o = parent.CreateChild(name);
    auto& rect = engine::RectTransform::Of(o);
    // Both anchors on one point make the size absolute: the icon, 116 wide at x 126, covers 68 to
    // 184 units from the strip's left edge however wide the canvas is.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::Text& PlacedLabel(engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 at,
                          int fontSize, glm::vec4 colour, engine::TextAnchor alignment) {
    auto& text = Place(parent, name, anchor, size, at).gameObject().AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = colour;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

// The banner's colours: dark text on a light strip, as store adverts are.
constexpr glm::vec4 kStrip{1.0f, 0.98f, 0.95f, 1.0f};
constexpr glm::vec4 kEdge{0.84f, 0.8f, 0.74f, 1.0f};
constexpr glm::vec4 kInk{0.17f, 0.16f, 0.2f, 1.0f};
constexpr glm::vec4 kSoftInk{0.36f, 0.33f, 0.4f, 1.0f};
constexpr glm::vec4 kAction{1.0f, 0.84f, 0.42f, 1.0f};
constexpr const char* kAdMark = "Ad";

}  // namespace

HouseAdScreen& HouseAdScreen::Create(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject(kObjectName);
    scene.DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    root.AddComponent<engine::CanvasScaler>();
    auto& self = root.AddComponent<HouseAdScreen>();
    self.Build();
    return self;
}

void HouseAdScreen::Build() {
    engine::GameObject& root = gameObject();

    engine::GameObject& card = Span(root, "Card", {0, 0}, {1, 1}).gameObject();
    card.AddComponent<engine::Image>().color = {0.05f, 0.05f, 0.1f, 0.96f};
    _title = &Label(card, "Title", {0.1f, 0.6f}, {0.9f, 0.75f}, 72);
    _countdown = &Label(card, "Countdown", {0.3f, 0.4f}, {0.7f, 0.55f}, 96);
    auto& closeRect = Span(card, "Close", {1, 1}, {1, 1});
    // Pivot and anchor share the top right corner, so the offset of -40 puts the control 40 to 180
    // units in from the top and right edges.
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({140, 140});
    closeRect.SetAnchoredPosition({-40, -40});
    engine::GameObject& close = closeRect.gameObject();
    close.AddComponent<engine::Image>().color = {0.9f, 0.9f, 0.9f, 1.0f};
    close.AddComponent<engine::Button>().onClick.AddListener(*this, &HouseAdScreen::CloseCard);
    // assign(count, char): GCC 12 at -O3 misreads a short literal assigned to a string (-Wrestrict).
    engine::Text& cross = Label(close, "Label", {0, 0}, {1, 1}, 64);
    cross.text.assign(1, 'X');
    cross.color = kInk;
    _close = &close;
    close.SetActive(false);
    _card = &card;
    card.SetActive(false);

    // The banner reads as an advert: the promoted app's icon, its name over a line about it, and
    // a call to action at the right, on a light strip marked "Ad".
    auto& bannerRect = Span(root, "Banner", {0, 0}, {1, 0});
    // With the pivot on the bottom edge the strip grows upward by its height, and the zero width
    // delta keeps it as wide as the canvas.
    bannerRect.SetPivot({0.5f, 0.0f});
    bannerRect.SetSizeDelta({0, kBannerHeight});
    engine::GameObject& banner = bannerRect.gameObject();
    banner.AddComponent<engine::Image>().color = kStrip;
    auto& edge = Span(banner, "Edge", {0, 1}, {1, 1});
    edge.SetPivot({0.5f, 1.0f});
    edge.SetSizeDelta({0, 4});
    edge.gameObject().AddComponent<engine::Image>().color = kEdge;
    auto& icon = Place(banner, "Icon", {0, 0.5f}, {116, 116}, {126, 0}).gameObject().AddComponent<engine::Image>();
    icon.sprite = engine::Resources::Load<engine::Sprite>(kIconPicture);
    icon.raycastTarget = false;
    if (!icon.sprite) engine::Log::Warning("HouseAds: no icon picture at '{}'", kIconPicture);
    _bannerLabel = &PlacedLabel(banner, "Label", {0, 0.5f}, {520, 64}, {460, 24}, 48, kInk, engine::TextAnchor::MiddleLeft);
    PlacedLabel(banner, "Tagline", {0, 0.5f}, {520, 48}, {460, -30}, 34, kSoftInk, engine::TextAnchor::MiddleLeft).text =
        std::string(kTagline);
    engine::GameObject& action = Place(banner, "Action", {1, 0.5f}, {230, 96}, {-150, 0}).gameObject();
    action.AddComponent<engine::Image>().color = kAction;
    PlacedLabel(action, "Label", {0.5f, 0.5f}, {230, 96}, {0, 0}, 44, kInk, engine::TextAnchor::MiddleCenter).text =
        std::string(kActionCaption);
    engine::GameObject& tag = Place(banner, "AdTag", {0, 1}, {56, 32}, {32, -20}).gameObject();
    tag.AddComponent<engine::Image>().color = kEdge;
    PlacedLabel(tag, "Label", {0.5f, 0.5f}, {56, 32}, {0, 0}, 24, kInk, engine::TextAnchor::MiddleCenter).text = std::string(kAdMark);
    _banner = &banner;
    banner.SetActive(false);
}

void HouseAdScreen::ShowCard(const std::string& title, float seconds, bool closeEarly,
                             std::function<void()> onCountdownEnd, std::function<void()> onClose) {
    if (!_card) return;
    // A card may replace one still counting. The old scheduled end must go, or it would fire
    // during the new card and run the new handler early; the replaced handlers are overwritten
    // without being run.
    CancelInvoke(_countdownCall);
    _onCountdownEnd = std::move(onCountdownEnd);
    _onClose = std::move(onClose);
    _title->text = title;
    _countdownEnd = engine::Time::ticks() + engine::SecondsToTicks(seconds);
    _counting = true;
    RefreshCountdown();
    // Also hides the control again after an earlier countdown's end left it switched on.
    _close->SetActive(closeEarly);
    _card->SetActive(true);
    _countdownCall = ScheduleCall([this] { EndCountdown(); }, seconds);
}

bool HouseAdScreen::CardShowing() const { return _card && _card->ActiveSelf(); }

void HouseAdScreen::ShowBanner(const std::string& text) {
    if (!_banner) return;
    _bannerLabel->text = text;
    _banner->SetActive(true);
}

void HouseAdScreen::HideBanner() {
    if (_banner) _banner->SetActive(false);
}

bool HouseAdScreen::BannerShowing() const { return _banner && _banner->ActiveSelf(); }

// Once the countdown is over the label is left alone, so it stays empty as EndCountdown made it.
void HouseAdScreen::Update() {
    if (_counting) RefreshCountdown();
}

void HouseAdScreen::RefreshCountdown() {
    // Clamped at zero in case a frame comes after the end time but before the scheduled call.
    // Rounding up makes 4.2 seconds left read 5 and 0.3 read 1.
    const double left = engine::TicksToSeconds(std::max<engine::Ticks>(0, _countdownEnd - engine::Time::ticks()));
    _countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
}

void HouseAdScreen::EndCountdown() {
    _counting = false;
    _countdown->text.clear();
    _close->SetActive(true);
    // Moved out first: the handler may put up the next card.
    auto done = std::move(_onCountdownEnd);
    // A moved-from std::function has unspecified content, so it is cleared, and before the call:
    // afterwards it would wipe the handler of a card put up by done.
    _onCountdownEnd = nullptr;
    if (done) done();
}

void HouseAdScreen::CloseCard() {
    if (!CardShowing()) return;
    CancelInvoke(_countdownCall);
    _counting = false;
    // Dropped, not run: a 5 second countdown closed after 2 seconds never reports its end.
    _onCountdownEnd = nullptr;
    // Hidden before the handler runs; the other way round, a card put up by the handler would be
    // hidden again at once.
    _card->SetActive(false);
    auto closed = std::move(_onClose);
    _onClose = nullptr;
    if (closed) closed();
}

}  // namespace ads

/*
 * Draws one shop slot by swapping sprites and tints on two referenced images. Init stores the
 * sponge's state first, picks the picture from it, then lets Lock or Unlock dress the slot. Select
 * and Deselect swap the frame only, so they suit a slot already drawn as owned.
 */
#include "game/meta/SpongeMenuItem.h"

#include "game/config/GlobalConfig.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/WidgetTable.h"

namespace Manager {

namespace {

constexpr glm::vec4 kLockedTint{0.5f, 0.5f, 0.5f, 0.5f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A failed load is logged and comes back null, so the image given the result loses its former
// sprite.
std::shared_ptr<const engine::Sprite> Picture(std::string_view path) {
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Log::Error("SpongeMenuItem: no picture at '{}'", path);
    return sprite;
}

void Frame(const engine::Ref<engine::Image>& image, std::string_view path) {
    if (engine::Image* frame = image.Get()) frame->sprite = Picture(path);
}

void Tint(const engine::Ref<engine::Image>& image, glm::vec4 colour) {
    if (engine::Image* i = image.Get()) i->color = colour;
}

// The slot document's widgets.
const engine::WidgetTable<SpongeMenuItem> kWidgets{
    {"", &SpongeMenuItem::backGround},
    {"Picture", &SpongeMenuItem::spongeImage},
};

}  // namespace

std::string SpongeMenuItem::PicturePath(std::string_view id) {
    return std::string(kPictureFolder) + "Sponge_" + std::string(id) + "_Image";
}

void SpongeMenuItem::OnCloned(const engine::CloneMap& map) { kWidgets.Remap(*this, map); }

void SpongeMenuItem::Bind(const engine::WidgetFinder& find) { kWidgets.Bind(*this, find); }

void SpongeMenuItem::Init(const std::string& id, bool isLocked, bool isReward) {
    _id = id;
    _isLocked = isLocked;
    _isReward = isReward;
    // An owned sponge shows its own picture whatever the setting; only a locked one can be
    // replaced by the shared unavailable picture.
    const bool hidden = isLocked && !Config::GlobalConfig::GamePlay().showLockedSponge;
    if (engine::Image* picture = spongeImage.Get())
        picture->sprite = Picture(hidden ? std::string(kUnavailablePicture) : PicturePath(id));
    if (isLocked)
        Lock();
    else
        Unlock();
}

// Changes the look only: the locked flag is Init's to set, whereas Unlock clears it itself.
void SpongeMenuItem::Lock() {
    Frame(backGround, kUnavailableFrame);
    Tint(backGround, kLockedTint);
    Tint(spongeImage, kLockedTint);
}

void SpongeMenuItem::Unlock() {
    Frame(backGround, kAvailableFrame);
    Tint(backGround, kWhite);
    Tint(spongeImage, kWhite);
    _isLocked = false;
}

// The tint stays as it was, so a locked slot must go through Unlock first or it keeps its grey.
void SpongeMenuItem::Select() { Frame(backGround, kSelectedFrame); }

void SpongeMenuItem::Deselect() { Frame(backGround, kAvailableFrame); }

}  // namespace Manager

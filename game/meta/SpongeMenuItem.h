#pragma once
// One slot of the sponge shop: the frame and picture of one sponge, locked, owned or selected.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetFinder.h"

#include <string>
#include <string_view>

namespace Manager {

class SpongeMenuItem final : public engine::ComponentOf<SpongeMenuItem> {
public:
    /// The slot's document, which the shop's document includes once for each slot.
    static constexpr std::string_view kDocument = "UI/SpongeSlot";
    static constexpr std::string_view kPictureFolder = "Images/SpongeImage/";
    static constexpr std::string_view kUnavailablePicture = "Images/SpongeImage/Unavailable";
    static constexpr std::string_view kAvailableFrame = "Images/Sponge_Menu_Image/Item_Available";
    static constexpr std::string_view kUnavailableFrame = "Images/Sponge_Menu_Image/Item_Unavailable";
    static constexpr std::string_view kSelectedFrame = "Images/Sponge_Menu_Image/Item_Selected";

    /// The slot's frame (scene).
    engine::Ref<engine::Image> backGround;
    /// The sponge picture (scene).
    engine::Ref<engine::Image> spongeImage;

    /// True while the sponge is not owned.
    bool IsLocked() const { return _isLocked; }
    /// The sponge id.
    const std::string& Id() const { return _id; }
    /// True on the reward page.
    bool IsReward() const { return _isReward; }

    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;
    /// Finds the frame and the picture in the slot's copy of its document.
    void Bind(const engine::WidgetFinder& find);

    /// Stores the slot's sponge, picks its picture once, and locks or unlocks it.
    void Init(const std::string& id, bool isLocked, bool isReward);
    /// The locked frame, frame and picture greyed.
    void Lock();
    /// The owned frame, white; no longer locked.
    void Unlock();
    /// The selected frame.
    void Select();
    /// The owned frame.
    void Deselect();

    /// The picture of sponge `id`: "Images/SpongeImage/Sponge_" + id + "_Image".
    static std::string PicturePath(std::string_view id);

private:
    std::string _id;
    bool _isLocked = false;
    bool _isReward = false;
};

}  // namespace Manager

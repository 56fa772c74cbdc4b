#include "game/app/WinPanel.h"

#include "game/config/GlobalConfig.h"

#include "engine/scene/Time.h"

#include <string>

namespace Manager {

void WinPanel::Update() {
    // The engine has no activation callback; an update that does not follow the previous frame's
    // is the first one since the panel was shown again.
    const std::int64_t frame = engine::Time::frameCount();
    if (frame != _lastFrame + 1) Refresh();
    _lastFrame = frame;
}

void WinPanel::Refresh() {
    if (engine::Text* label = adClaimLabel.Get())
        label->text = "Claim X" + std::to_string(Config::GlobalConfig::Advertisement().winMultiplyRewarded.reward);
}

std::string WinPanel::ParLine(int slides, std::optional<int> par) {
    if (!par) return {};
    if (slides == *par) return "Perfect!";
    return std::to_string(slides) + (slides == 1 ? " slide" : " slides") + " \u2014 par " + std::to_string(*par);
}

}  // namespace Manager

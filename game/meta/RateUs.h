#pragma once
// The rate prompt: stars and a confirm control. Any rating ends the prompts for good; three stars
// or more open the game's review page (through the store-page layer).

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <string_view>
#include <vector>

namespace Manager {

class RateUs final : public engine::ComponentOf<RateUs> {
public:
    /// The prompt's document.
    static constexpr std::string_view kDocument = "UI/RateUs";

    static inline RateUs* Instance = nullptr;

    /// The star controls, first star first.
    std::vector<engine::Ref<engine::Toggle>> stars;
    /// The confirm control.
    engine::Ref<engine::Button> rateBtn;
    /// Stars chosen, 0 when none.
    int selectedRate = 0;

    /// Registers as the instance.
    void Awake() override;
    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// A copy of the panel's document under `parent`, with this component on its root, bound.
    static RateUs& Create(engine::Transform& parent);
    /// Finds the stars and the confirm control under the prompt by path.
    void Bind();

    /// Hides the prompt and resets it.
    void Init();
    /// Shows the prompt unless shown more than the per-run limit already.
    void Show();
    /// Hides the prompt.
    void Hide();
    /// Chooses `num` stars.
    void StarSelected(int num);
    /// The confirm control: the rating recorded and saved, the review page opened for three
    /// stars or more, the prompt closed.
    void Rate();
    /// The prompt is open.
    bool IsShown() const;

    /// Times shown in this run.
    int ReminderCounter() const { return _reminderCounter; }

private:
    int _reminderCounter = 0;
};

}  // namespace Manager

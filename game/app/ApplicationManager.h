#pragma once
// The application controller, as far as the puzzle reaches it: the hand-over of a won level.
// The reward, progress and win screen that follow belong to the application shell.

#include "engine/scene/Component.h"

#include <vector>

namespace Manager {

class ApplicationManager final : public engine::ComponentOf<ApplicationManager> {
public:
    static inline ApplicationManager* instance = nullptr;

    /// What one win handed over.
    struct Completion {
        int paintedCells = 0;
        bool isEpic = false;
        int gems = 0;
    };

    /// Registers as the instance.
    void Awake() override;
    void OnDestroy() override;

    /// A level was won with `paintedCells` cells painted, on an epic building or not, with `gems`
    /// collected since the last win.
    void LevelCompleted(int paintedCells, bool isEpic, int gems);

    /// Every win handed over in this run, oldest first.
    const std::vector<Completion>& Completions() const { return _completions; }

private:
    std::vector<Completion> _completions;
};

}  // namespace Manager

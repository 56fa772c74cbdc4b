#pragma once
// The play controller's state. Only Playing accepts swipes and paint; Win turns drags into hand
// turning of the building.

namespace Manager {

enum class GameState : int { NotPlaying = 0, Playing = 1, CameraMoving = 2, Win = 3 };

/// The state's name as written in code ("Playing"), for logs.
inline const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::NotPlaying: return "NotPlaying";
        case GameState::Playing: return "Playing";
        case GameState::CameraMoving: return "CameraMoving";
        case GameState::Win: return "Win";
    }
    return "Unknown";
}

}  // namespace Manager

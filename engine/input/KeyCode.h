#pragma once
// Keys the game can ask about. Escape doubles as the phone's back button: the platform layer
// reports the back button as Escape, so game code has one key to poll.

namespace engine {

enum class KeyCode {
    None,
    Escape,  ///< the back key on a phone
    Return,
    Space,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  ///< number of key codes, not a key
};

}  // namespace engine

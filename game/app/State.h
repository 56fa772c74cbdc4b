#pragma once
// The application's screen state: which screen is open, and so what the back key does.

namespace Manager {

enum class State : int {
    Main = 0,           ///< the main screen; the back key asks whether to quit
    Shop = 1,           ///< the sponge shop; the back key closes it
    EscapeWarning = 2,  ///< the quit confirmation; the back key hides it
    Setting = 3,        ///< the settings panel; the back key hides it
    Playing = 4,        ///< a level is in play; the back key does nothing
};

}  // namespace Manager

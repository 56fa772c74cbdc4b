#pragma once
// What a player sees on the screen now, as a list: every control (button or toggle) that is drawn,
// with its caption, whether it can be used and whether a finger can reach it, and every text drawn
// outside a control. Scripts list it (`widgets`); terminal play offers the reachable controls.

#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace facadia::app {

struct OnScreen {
    struct Widget {
        std::string path;
        enum class Kind { Button, Toggle, Text } kind = Kind::Text;
        /// The control's caption (its first label), or the text itself.
        std::string text;
        bool interactable = false;
        bool on = false;  ///< toggles
        /// A finger can press it now; otherwise `why` says what stands in the way.
        bool reachable = false;
        std::string why;
    };

    /// The widgets drawn this frame, in drawing order (topmost last).
    static std::vector<Widget> Now(engine::World& world);
    /// One line a widget: path, kind and state ("Canvas/Main/Play  button \"PLAY\", pressable").
    static std::string Describe(const std::vector<Widget>& widgets);
};

}  // namespace facadia::app

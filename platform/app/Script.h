#pragma once
// A script of player actions, one a line; '#' starts a comment. Words are separated by spaces; a
// word with spaces goes in double quotes (\" and \\ inside them).
//
//   press PATH                       press the widget at PATH ("Canvas/Main/Play")
//   swipe up|down|left|right         a finger swipe across the middle of the screen, once the
//                                    sponge can take a slide (at most 5 s of waiting)
//   drag X Y DX DY                   a finger drag from pixel (X, Y) by (DX, DY); y points up
//   wait SECONDS                     let game time pass
//   wait-until PATH visible|hidden|pressable [SECONDS]   wait for a widget, at most SECONDS
//                                    (default 30); visible: drawn on the screen; pressable: a
//                                    finger can press it (on the screen, nothing over it)
//   wait-until main-view [SECONDS]   wait until the splash is over and the main screen is up
//   widgets                          print the widgets on screen now, with their state
//   pause | resume                   the application goes to the background / comes back
//   back                             the back key (Escape on the desktop)
//   clock SECONDS                    the calendar clock jumps SECONDS ahead (time away, the gift)
//   ads LIST                         the house-ad network's settings from now on ("fill=0,early-close=on")
//   quit                             the game quits; the lines after it are not run
//   expect PATH text "TEXT"          the widget's text (its own label, or its first label inside)
//   expect PATH contains "TEXT"      ... holds TEXT
//   expect PATH visible|hidden|pressable|interactable|not-interactable|on|off
//
// Parsing checks every line before anything runs. Once the game is built, the screen each widget
// path names (its first two names, "Canvas/Main") is checked before the first line runs; the
// widget inside it is checked when its line runs, since some are made during play.

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace facadia::app {

struct ScriptStep {
    enum class Kind { Press, Swipe, Drag, Wait, WaitUntil, WaitMainView, Widgets, Pause, Resume, Back, Clock, Ads, Quit, Expect };
    enum class Check { Text, Contains, Visible, Hidden, Pressable, Interactable, NotInteractable, On, Off };

    int line = 0;
    Kind kind = Kind::Wait;
    std::string path;
    std::string text;     ///< expected text (Text, Contains); the settings (Ads)
    Check check = Check::Visible;
    glm::vec2 from{0.0f};  ///< Drag: start pixel
    glm::vec2 by{0.0f};    ///< Drag: offset; Swipe: unit direction
    double seconds = 0.0;  ///< Wait, WaitUntil, Clock
    std::string source;    ///< the line as written, for messages
};

struct Script {
    /// Name used in messages ("level1.txt", "standard input").
    std::string name;
    std::vector<ScriptStep> steps;
    /// One message per bad line: "NAME:LINE: why".
    std::vector<std::string> errors;

    /// Parses a whole script.
    static Script Parse(std::string_view text, std::string name);
    /// The words of one line (quotes removed); false with `why` for an unterminated quote.
    static bool Split(std::string_view line, std::vector<std::string>& words, std::string& why);
};

}  // namespace facadia::app

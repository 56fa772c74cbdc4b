/*
 * Runs parsed steps against a live game and reports the first one that fails. Run goes through the
 * steps in order and hands input, waiting and frames to the GameLoop, while Holds answers the
 * checks of both `expect` and `wait-until`. SlideReady is the condition a swipe waits on.
 * CheckScreens stands apart: it needs a built scene but runs no frames, so it can be called before
 * Run. A game that ends in the middle of a script stops the run without making it a failure.
 */
#include "ScriptRunner.h"

#include "OnScreen.h"
#include "ShellView.h"

#include "game/services/VextAd.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/TouchCatcher.h"

#include "engine/drive/TestInput.h"
#include "engine/time/SystemClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <fmt/format.h>

namespace facadia::app {
namespace {

using Kind = ScriptStep::Kind;
using Check = ScriptStep::Check;

// The label a player reads on a widget: its own, or the first one inside it.
const engine::Text* LabelOf(const engine::GameObject& widget) {
    if (const auto* own = widget.GetComponent<engine::Text>()) return own;
    return widget.GetComponentInChildren<engine::Text>(true);
}

// Checks one widget; the reason when the check fails.
bool Holds(engine::World& world, const engine::GameObject& widget, const ScriptStep& step, std::string& why) {
    // Each case returns its own answer and fills `why` on failure. Under `wait-until` this runs
    // again and again, so `why` ends up with the reason from the latest failed test.
    switch (step.check) {
        case Check::Text:
        case Check::Contains: {
            const engine::Text* label = LabelOf(widget);
            if (!label) {
                why = fmt::format("'{}' has no text", step.path);
                return false;
            }
            const bool ok = step.check == Check::Text ? label->text == step.text
                                                      : label->text.find(step.text) != std::string::npos;
            if (!ok)
                why = fmt::format("'{}' shows \"{}\", expected {}\"{}\"", step.path, label->text,
                                  step.check == Check::Contains ? "a text containing " : "", step.text);
            return ok;
        }
        case Check::Visible:
        case Check::Hidden: {
            const bool visible = engine::TestInput::Drawn(world, widget);
            // One comparison serves both checks: for Hidden the right side is false, so a drawn
            // widget gives true against false, and the check fails with "is visible".
            if (visible != (step.check == Check::Visible))
                why = fmt::format("'{}' is {}", step.path, visible ? "visible" : "hidden");
            return visible == (step.check == Check::Visible);
        }
        case Check::Pressable: {
            std::string reason;
            // Goes by the step's path rather than by `widget`, as Reach looks the target up
            // itself.
            if (engine::TestInput::Reach(world, step.path, &reason)) return true;
            why = reason;
            return false;
        }
        case Check::Interactable:
        case Check::NotInteractable: {
            // The control must sit on the named object itself. A path to a label inside a button
            // is answered with "is not a control".
            const auto* control = widget.GetComponent<engine::Selectable>();
            if (!control) {
                why = fmt::format("'{}' is not a control", step.path);
                return false;
            }
            const bool usable = control->IsInteractable();
            if (usable != (step.check == Check::Interactable))
                why = fmt::format("'{}' is {}", step.path, usable ? "interactable" : "not interactable");
            return usable == (step.check == Check::Interactable);
        }
        case Check::On:
        case Check::Off: {
            const auto* toggle = widget.GetComponent<engine::Toggle>();
            if (!toggle) {
                why = fmt::format("'{}' is not a toggle", step.path);
                return false;
            }
            if (toggle->IsOn() != (step.check == Check::On))
                why = fmt::format("'{}' is {}", step.path, toggle->IsOn() ? "on" : "off");
            return toggle->IsOn() == (step.check == Check::On);
        }
    }
    return false;
}

// A player's next swipe waits for the sponge: the level in play, the sponge at rest, the wall
// turned to face the player, and nothing over the middle of the screen where the swipe starts (or
// the building won, which a swipe turns). The reason it cannot slide yet, otherwise.
bool SlideReady(engine::World& world, std::string& why) {
    // The tests run from the game's state down to what lies under the finger, so the reason given
    // is the first obstacle in that order.
    const Manager::GameManager* gm = Manager::GameManager::instance;
    if (!gm || gm->state == Manager::GameState::NotPlaying) {
        why = "no level is being played";
        return false;
    }
    // A pending side change counts only while the level is in play. After a win neither this test
    // nor the sponge test below holds the swipe back, and only the raycast decides.
    if (gm->state == Manager::GameState::CameraMoving || (gm->state == Manager::GameState::Playing && gm->SideChangePending())) {
        why = "the building is still turning";
        return false;
    }
    if (gm->state == Manager::GameState::Playing && gm->SpongeMoving()) {
        why = "the sponge is still sliding";
        return false;
    }
    const auto* events = world.GetSystem<engine::EventSystem>();
    // The centre in pixels: a 1080 by 1920 screen gives (540, 960).
    const glm::vec2 middle(static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2);
    // Without an event system nothing is hit, and the swipe is refused as if the spot were empty.
    const engine::GameObject* hit = events ? events->Raycast(middle) : nullptr;
    if (!hit || !hit->GetComponentInParent<Manager::TouchCatcher>()) {
        why = hit ? fmt::format("'{}' lies over the wall", hit->Path()) : std::string("nothing takes the swipe");
        return false;
    }
    return true;
}

}  // namespace

// The trailing slash matters: a path that merely begins with the word, such as "CanvasExtra/Main",
// is not a match.
constexpr std::string_view kCanvas = "Canvas/";

// Cuts a path down to its first two names and looks for that object. "Canvas/Main/Play" has
// slashes at 6 and 11, so "Canvas/Main" is searched for. "Canvas/Main" has no second slash and is
// used whole, which picks the "no widget" message instead of "no screen". Steps without a path are
// skipped by the prefix test.
std::vector<std::string> ScriptRunner::CheckScreens(const Script& script, const engine::Scene& scene) {
    std::vector<std::string> errors;
    for (const ScriptStep& step : script.steps) {
        // The screens are the canvas's documents; advert cards and the like come and go.
        if (step.path.rfind(kCanvas, 0) != 0) continue;
        const std::size_t first = step.path.find('/');
        const std::size_t second = first == std::string::npos ? std::string::npos : step.path.find('/', first + 1);
        const std::string screen = step.path.substr(0, second);
        if (scene.Find(screen)) continue;
        errors.push_back(screen == step.path
                             ? fmt::format("{}:{}: no widget at '{}'", script.name, step.line, screen)
                             : fmt::format("{}:{}: no screen at '{}' (in '{}')", script.name, step.line, screen, step.path));
    }
    return errors;
}

ScriptRunner::Result ScriptRunner::Run(const Script& script, GameLoop& loop, std::FILE* out) {
    Result result;
    // Fills the shared result and returns a copy of it, so a step can fail with a single return.
    // The source line goes into the message to show what was asked.
    auto fail = [&](const ScriptStep& step, const std::string& why) {
        result.passed = false;
        result.message = fmt::format("{}:{}: {}  ({})", script.name, step.line, why, step.source);
        return result;
    };
    engine::Scene& scene = loop.World().GetScene();
    for (const ScriptStep& step : script.steps) {
        // Tested before every step, because the one before may have ended the game. The remaining
        // lines are then skipped and the result still counts as passed.
        if (loop.Ended()) {
            result.quit = loop.World().QuitRequested();
            return result;
        }
        std::string why;
        switch (step.kind) {
            case Kind::Press:
                if (!loop.Press(step.path, why)) return fail(step, why);
                break;
            case Kind::Swipe:
                // The condition writes its reason into `why` at each failed test, so the message
                // after a timeout names what last stood in the way.
                if (!loop.RunUntil([&] { return SlideReady(loop.World(), why); }, kSwipeWaitSeconds)) {
                    // The wait can also stop because the game ended. That is no failure: the break
                    // leaves the switch, and the test at the top of the loop returns.
                    if (loop.Ended()) break;
                    return fail(step, fmt::format("no slide after {} s: {}", kSwipeWaitSeconds, why));
                }
                loop.Swipe(step.by);
                break;
            case Kind::Widgets:
                std::fputs(OnScreen::Describe(OnScreen::Now(loop.World())).c_str(), out);
                std::fflush(out);
                break;
            case Kind::Drag: loop.Drag(step.from, step.by); break;
            case Kind::Wait: loop.Run(step.seconds); break;
            case Kind::WaitUntil: {
                // A widget that is missing at the start fails at once instead of using up the
                // waiting time.
                if (!scene.Find(step.path)) return fail(step, fmt::format("no widget at '{}'", step.path));
                const bool reached = loop.RunUntil(
                    [&] {
                        // Looked up afresh on each test, since frames run in between and the
                        // object may be destroyed or replaced. While it is gone the condition does
                        // not hold.
                        const engine::GameObject* w = scene.Find(step.path);
                        return w && Holds(loop.World(), *w, step, why);
                    },
                    step.seconds);
                if (reached || loop.Ended()) break;
                if (step.check == Check::Pressable)
                    return fail(step, fmt::format("'{}' not pressable after {} s: {}", step.path, step.seconds, why));
                // Only visible and hidden are left here, as parsing allows no other checks for
                // `wait-until`. The message names the opposite state, the one the widget was stuck
                // in.
                return fail(step, fmt::format("'{}' still {} after {} s", step.path,
                                              step.check == Check::Visible ? "hidden" : "visible", step.seconds));
            }
            case Kind::WaitMainView:
                if (!loop.RunUntil([&loop] { return ShellView::MainViewShown(loop.World()); }, step.seconds) && !loop.Ended())
                    return fail(step, fmt::format("the main screen did not come up within {} s", step.seconds));
                break;
            case Kind::Pause:
                loop.World().Pause(true);
                // One frame runs after the change, so the next line meets a game that has already
                // stepped in its new state.
                loop.Step();
                break;
            case Kind::Resume:
                loop.World().Pause(false);
                loop.Step();
                break;
            case Kind::Back: loop.Back(); break;
            case Kind::Clock:
                // Added to the present offset, so jumps build up: `clock 60` twice puts the clock
                // 120 seconds ahead. The cast drops fractions, so 1.9 counts as 1.
                engine::SystemClock::SetOffsetSeconds(engine::SystemClock::OffsetSeconds() +
                                                      static_cast<std::int64_t>(step.seconds));
                break;
            case Kind::Ads:
                // With a network of another type the cast gives null and the line does nothing.
                // The list itself was already tried during parsing.
                if (auto* house = dynamic_cast<ads::HouseAdNetwork*>(&VextAd::Network())) house->settings.Apply(step.text);
                break;
            case Kind::Quit:
                loop.World().Quit();
                // Set directly, and the return skips the remaining lines.
                result.quit = true;
                return result;
            case Kind::Expect: {
                // Checked once, as things stand now. A script that must give the game time first
                // puts a `wait` or `wait-until` before it.
                const engine::GameObject* widget = scene.Find(step.path);
                if (!widget) return fail(step, fmt::format("no widget at '{}'", step.path));
                if (!Holds(loop.World(), *widget, step, why)) return fail(step, why);
                break;
            }
        }
    }
    // The last step may have made the game quit, and no further turn of the loop would notice it.
    result.quit = loop.World().QuitRequested();
    return result;
}

}  // namespace facadia::app

/*
 * Takes a snapshot of the drawn user interface and turns it into readable lines. Now rebuilds the
 * layout, collects the canvas draws, folds the pieces of a control into one entry and asks
 * TestInput whether a press would reach it. Describe formats such a list without touching the
 * world, so its text is as old as the list it is given.
 */
#include "OnScreen.h"

#include "engine/draw/RenderList.h"
#include "engine/drive/TestInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace facadia::app {
namespace {

// The label a player reads on a control: its own, or the first one inside it.
std::string CaptionOf(const engine::GameObject& object) {
    const engine::Text* label = object.GetComponent<engine::Text>();
    if (!label) label = object.GetComponentInChildren<engine::Text>(false);
    return label ? label->text : std::string();
}

}  // namespace

std::vector<OnScreen::Widget> OnScreen::Now(engine::World& world) {
    // The layout is rebuilt before the draws are collected, so the list reflects changes made
    // since the last layout.
    engine::UiLayout::Rebuild(world.GetScene());
    engine::RenderList list;
    list.CollectCanvases(world.GetScene(), {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    std::vector<Widget> widgets;
    std::set<const engine::GameObject*> seen;
    for (const engine::CanvasDraw& canvas : list.canvases) {
        for (const engine::UiDraw& draw : canvas.widgets) {
            if (!draw.object) continue;
            // A drawn label or image inside a control stands for that control. A text with no
            // control above it stands for itself, and other drawings outside controls are dropped.
            const engine::Selectable* control = draw.object->GetComponentInParent<engine::Selectable>();
            const engine::GameObject* object = control ? &control->gameObject() : draw.object;
            if (!control && draw.kind != engine::UiDraw::Kind::Text) continue;
            // A button drawn as a background and a label arrives here twice; the second insert
            // fails, so it is listed once, at the place of its first drawn piece.
            if (!seen.insert(object).second) continue;
            Widget w;
            w.path = object->Path();
            if (control) {
                const auto* toggle = dynamic_cast<const engine::Toggle*>(control);
                w.kind = toggle ? Widget::Kind::Toggle : Widget::Kind::Button;
                w.on = toggle && toggle->IsOn();
                w.interactable = control->IsInteractable();
                w.text = CaptionOf(*object);
                // When Reach gives no value, it is handed `why` to fill with the reason, which
                // Describe prints.
                w.reachable = engine::TestInput::Reach(world, w.path, &w.why).has_value();
            } else {
                w.text = draw.text;
            }
            widgets.push_back(std::move(w));
        }
    }
    return widgets;
}

std::string OnScreen::Describe(const std::vector<Widget>& widgets) {
    std::size_t width = 0;
    // The longest path sets the column width: with paths of 11 and 16 characters, the shorter gets
    // 5 spaces of padding, then both get the two-space gap.
    for (const Widget& w : widgets) width = std::max(width, w.path.size());
    std::string out;
    for (const Widget& w : widgets) {
        std::string state;
        switch (w.kind) {
            case Widget::Kind::Text: state = fmt::format("text \"{}\"", w.text); break;
            case Widget::Kind::Button:
            case Widget::Kind::Toggle:
                // A control that is not interactable is reported as just that; the reach reason
                // appears only for one that is interactable but cannot be pressed.
                state = fmt::format("{}{}{}", w.kind == Widget::Kind::Toggle ? (w.on ? "toggle, on" : "toggle, off") : "button",
                                    w.text.empty() ? "" : fmt::format(" \"{}\"", w.text),
                                    !w.interactable ? ", not interactable"
                                    : w.reachable   ? ", pressable"
                                                    : fmt::format(", not pressable: {}", w.why));
                break;
        }
        out += fmt::format("{:<{}}  {}\n", w.path, width, state);
    }
    return out;
}

}  // namespace facadia::app

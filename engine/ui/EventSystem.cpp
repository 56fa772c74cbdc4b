/*
 * Carries each pointer from press to release and calls the handlers of the widgets it touches.
 * OnFrame hands the input system's pointer events to Process, which routes them to Down, Move or
 * Up. Down picks the targets by raycast and keeps them in a record per pointer id; Move and Up
 * work from that record, not from what lies under the pointer later, except for the click check.
 * Up and Release both finish a press, but only Up can click. Calls go out through Send, which
 * looks its target up again each time.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <vector>

namespace engine {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object) {
    // The cast goes sideways, from a component to a handler interface it may also implement.
    // Disabled components do not count, so FindHandler walks on to the parent.
    for (const auto& c : object.Components())
        if (c->enabled && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The nearest object, from `from` up through its parents, with an enabled handler.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (o.ActiveInHierarchy() && HasHandler<Handler>(o)) return &o;
    }
    return nullptr;
}

// Calls `call` on every enabled handler of the object. The list is taken first: a handler may add
// components or deactivate the object.
template <class Handler, class Call>
void Send(const Ref<GameObject>& target, Call&& call) {
    GameObject* o = target.Get();
    if (!o || !o->ActiveInHierarchy()) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : o->Components())
        if (c->enabled && dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
    // Enabled is checked again just before each call, since an earlier handler may have switched
    // this one off.
    for (const Ref<Component>& h : handlers)
        if (Component* c = h.Get(); c && c->enabled) call(*dynamic_cast<Handler*>(c));
}

bool IsTarget(const GameObject& o, glm::vec2 point) {
    for (const auto& c : o.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->enabled && g->raycastTarget) {
            const auto* rect = o.GetComponent<RectTransform>();
            return rect && rect->ContainsWorldPoint(point);
        }
    }
    return false;
}

// Visits in reverse drawing order, so the first hit is the topmost.
GameObject* HitInTree(GameObject& o, glm::vec2 point) {
    if (!o.ActiveInHierarchy()) return nullptr;
    // Returning here drops the object along with its children; the mask test below does the same
    // for a point outside it. Without a mask, children reaching beyond their parent's rectangle
    // can still be hit.
    if (const auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled && !group->blocksRaycasts)
        return nullptr;
    if (const auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled) {
        const auto* rect = o.GetComponent<RectTransform>();
        if (rect && !rect->ContainsWorldPoint(point)) return nullptr;
    }
    Transform& t = o.transform();
    // Later siblings are drawn over earlier ones, so the last child is asked first, and the object
    // itself only after its children.
    for (int i = t.ChildCount() - 1; i >= 0; --i)
        if (GameObject* hit = HitInTree(t.GetChild(i).gameObject(), point)) return hit;
    return IsTarget(o, point) ? &o : nullptr;
}

}  // namespace

void EventSystem::Hold(Pointer& p, bool held) {
    GameObject* object = p.held.Get();
    Selectable* control = object ? object->GetComponent<Selectable>() : nullptr;
    if (!control) return;
    // Only a control that would take the press dips; letting go always springs it back.
    if (held && !control->IsInteractable()) return;
    control->SetHeld(held, _world->Clock().now);
}

EventSystem::EventSystem(World& world, InputSystem& input) : _world(&world), _input(&input) {}

EventSystem& EventSystem::Install(World& world) {
    InputSystem& input = InputSystem::Ensure(world);
    EventSystem* events = world.GetSystem<EventSystem>();
    // The input system is ensured before this one is added to the Input phase, so events are
    // gathered before they are read. A second call returns the event system already there.
    if (!events) events = &world.AddSystem<EventSystem>(FramePhase::Input, world, input);
    LayoutSystem::Ensure(world);
    return *events;
}

void EventSystem::OnFrame() {
    for (const InputEvent& e : _input->PointerEvents()) Process(e);
}

void EventSystem::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Release sends no click, so going to the background never presses a button. An up event
    // arriving later finds no record and is ignored.
    for (auto& [id, p] : _pointers) Release(p);
    _pointers.clear();
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) const {
    const std::vector<Canvas*> canvases = Canvas::RootCanvases(_world->GetScene());
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = HitInTree((*it)->gameObject(), screenPoint)) return hit;
    return nullptr;
}

void EventSystem::Process(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::PointerDown: Down(event.pointerId, event.position); break;
        case InputEventKind::PointerMove:
            // Moves of a pointer that is not down have no record and are dropped: there is no
            // hover.
            if (auto it = _pointers.find(event.pointerId); it != _pointers.end()) Move(it->second, event.position);
            break;
        case InputEventKind::PointerUp: Up(event.pointerId, event.position); break;
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: break;
    }
}

void EventSystem::Down(int id, glm::vec2 position) {
    if (auto it = _pointers.find(id); it != _pointers.end()) {
        // A lost release (the window lost focus mid-press): finish the old press first.
        Log::Warning("EventSystem: pointer {} went down twice; releasing the first press", id);
        Release(it->second);
        _pointers.erase(it);
    }
    // The old record is gone by now, so this makes a fresh one, neither dragging nor cancelled.
    Pointer& p = _pointers[id];
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = position;
    GameObject* hit = Raycast(position);
    p.data.pointerCurrentRaycast = hit;
    p.downTarget = FindHandler<IPointerDownHandler>(hit);
    p.clickTarget = FindHandler<IPointerClickHandler>(hit);
    // A widget with only a click handler still counts as pressed, so that Move can tell when a
    // drag belongs to another object.
    p.data.pointerPress = p.downTarget ? p.downTarget : p.clickTarget;
    p.data.pointerDrag = FindHandler<IDragHandler>(hit);
    p.held = p.clickTarget;
    Hold(p, true);
    // Sent last, so handlers see the record complete.
    Send<IPointerDownHandler>(p.downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
    const glm::vec2 delta = position - p.data.position;
    // A release at the last known position ends here and sends no extra drag.
    if (delta == glm::vec2{0.0f}) return;
    p.data.delta = delta;
    p.data.position = position;
    p.data.pointerCurrentRaycast = Raycast(position);
    // Distance is measured from the press, not from the last position. With a threshold of 10, a
    // press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (!p.data.dragging && p.data.pointerDrag &&
        glm::length(position - p.data.pressPosition) >= pixelDragThreshold) {
        p.data.dragging = true;
        if (p.data.pointerPress && p.data.pointerPress != p.data.pointerDrag) {
            Send<IPointerUpHandler>(p.downTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            Hold(p, false);
            // The pointer-up has just been sent; this flag keeps Up and Release from sending
            // another. When one object takes both press and drag, the press lives on, and its
            // pointer-up comes at release.
            p.pressCancelled = true;
            p.data.pointerPress = nullptr;
        }
        Send<IBeginDragHandler>(p.data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // The first drag follows begin-drag within the same move and carries only the last step. With
    // a threshold of 10, moving from x 100 to 106 to 112 gives a first delta of 6, not 12.
    if (p.data.dragging) Send<IDragHandler>(p.data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::Up(int id, glm::vec2 position) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;  // its press was let go already (pause)
    Pointer& p = it->second;
    // The release position counts as a movement: it may start a drag, which then rules out the
    // click below.
    Move(p, position);
    Hold(p, false);
    if (!p.pressCancelled) {
        Send<IPointerUpHandler>(p.downTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        if (!p.data.dragging && p.clickTarget) {
            // A fresh raycast, so a pointer that slid off and came back still clicks, while one
            // released elsewhere does not.
            GameObject* under = FindHandler<IPointerClickHandler>(Raycast(position));
            if (under && under == p.clickTarget.Get())
                Send<IPointerClickHandler>(p.clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    if (p.data.dragging) Send<IEndDragHandler>(p.data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    _pointers.erase(id);
}

// Ends a press without a click. The record stays in the map for the caller to remove, as
// OnApplicationPause is looping over it.
void EventSystem::Release(Pointer& p) {
    Hold(p, false);
    if (!p.pressCancelled) Send<IPointerUpHandler>(p.downTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (p.data.dragging) Send<IEndDragHandler>(p.data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}

}  // namespace engine

namespace engine {

void EventSystem::NotifyPressed(Selectable& control) {
    Scene* scene = control.gameObject().GetScene();
    // A control outside any scene has no world to tell, so nothing is heard.
    if (!scene) return;
    if (EventSystem* events = scene->GetWorld().GetSystem<EventSystem>()) events->onControlPressed.Invoke(control);
}

}  // namespace engine

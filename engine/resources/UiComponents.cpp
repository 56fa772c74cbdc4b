/*
 * Turns the JSON description of a UI or particle component into a live component on a game object.
 * RegisterUiComponents stores one handler per component name in ComponentRegistry; when called, a
 * handler checks the keys through Fields, adds or fetches its component, and copies over the
 * values that are present, so an absent key keeps the component's current value. Bad input throws
 * FieldError, which the Register wrapper turns into a failed JsonResult. References to other
 * objects go through PrefabContext and are resolved later, when the whole tree exists.
 */
#include "engine/resources/UiComponents.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/PrefabContext.h"
#include "engine/resources/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <fmt/format.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

// A read failure inside a component's fields; the registry's caller turns it into the prefab's error.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields of one component description: each key read at most once, and whatever is left over
// once the component is done is an unknown key.
class Fields {
public:
    // Rejects unknown keys up front, before the handler has touched the object, so a misspelt key
    // fails instead of being silently ignored. "type" and "enabled" pass without being listed,
    // because no handler here reads them. Every key a handler reads must also be in its `known`
    // list, or documents using it are refused. Only a reference to `j` is kept, so the JSON must
    // outlive this object.
    Fields(const Json& j, std::initializer_list<const char*> known) : _j(j) {
        if (!j.is_object()) throw FieldError("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            bool isKnown = false;
            for (const char* k : known) isKnown = isKnown || it.key() == k;
            if (!isKnown) throw FieldError(fmt::format("unknown field '{}'", it.key()));
        }
    }

    // Null means the key is absent. A key written with an explicit JSON null is still found, and
    // goes to the reader like any other value. The pointer leads into the document itself, not to
    // a copy.
    const Json* Find(const char* key) const {
        auto it = _j.find(key);
        return it == _j.end() ? nullptr : &*it;
    }

    // An absent key leaves `out` alone, which is how defaults survive. A value of the wrong kind
    // throws with the key in front of the reason.
    template <class T>
    void Read(const char* key, T& out) const {
        const Json* v = Find(key);
        if (!v) return;
        // Reading goes into a copy, so a failed read throws before `out` changes. The copy starts
        // from the current value rather than from an empty T.
        T value = out;
        if (JsonResult r = ReadJsonValue(*v, value); !r) throw FieldError(fmt::format("{}: {}", key, r.error));
        out = std::move(value);
    }

    void Colour(const char* key, glm::vec4& out) const {
        const Json* v = Find(key);
        if (!v) return;
        if (JsonResult r = ReadColour(*v, out); !r) throw FieldError(fmt::format("{}: {}", key, r.error));
    }

    // Matches the string exactly, case included, against the given names. A value that is not a
    // string falls through to the same error as an unknown name: 5 for "startAxis" gives
    // "startAxis: expected one of Horizontal, Vertical".
    template <class E>
    void Enum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
        const Json* v = Find(key);
        if (!v) return;
        if (v->is_string()) {
            for (const auto& [name, value] : names) {
                if (v->get_ref<const std::string&>() == name) {
                    out = value;
                    return;
                }
            }
        }
        std::string allowed;
        for (const auto& [name, value] : names) allowed += allowed.empty() ? name : std::string(", ") + name;
        throw FieldError(fmt::format("{}: expected one of {}", key, allowed));
    }

    // A path to an object below `object`, linked once the whole tree exists.
    template <class F>
    void Link(const char* key, GameObject& object, F&& link) const {
        // The checks on the value and on the context run at once, so a number in place of a path,
        // or use outside a prefab, fails this component directly. Only the lookup of the target is
        // deferred.
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) throw FieldError(fmt::format("{}: expected a path", key));
        PrefabContext* context = PrefabContext::Current();
        if (!context) throw FieldError(fmt::format("{}: object paths are only read in a prefab", key));
        // Copied out of the JSON because the callback runs later and owns its own string.
        const std::string path = v->get<std::string>();
        // The callback holds `object` by reference, so the object must stay alive and in place
        // until the links are run. The first argument labels the link with the object's path and
        // the key.
        context->AfterTree(fmt::format("'{}': {}", PrefabContext::PathOf(object), key),
                           [&object, path, link = std::forward<F>(link)] { link(PrefabContext::Resolve(object, path)); });
    }

private:
    const Json& _j;
};

// Wraps a handler that throws into the form the registry stores. `apply` is copied into the
// lambda, since the lambda outlives this call.
template <class T, class Apply>
void Register(const char* name, Apply apply) {
    ComponentRegistry::Register(name, [apply](GameObject& object, const Json& j) -> JsonResult {
        try {
            apply(object, j);
        } catch (const FieldError& e) {
            // Only FieldError becomes a result; other exceptions pass through to the caller.
            // Nothing is rolled back: a component added before the bad field was met stays on the
            // object, partly filled.
            return JsonResult::Fail(e.what());
        }
        return JsonResult::Ok();
    });
}

// Shared by the text and layout handlers. Handing an initializer_list on copies just a view; the
// entries live as long as this namespace-scope constant does.
constexpr std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

// The part common to images and texts. Both keys must also appear in the calling handler's known
// list.
void ReadGraphic(const Fields& f, Graphic& g) {
    f.Colour("color", g.color);
    f.Read("raycastTarget", g.raycastTarget);
}

// Sides may be given singly: {"left": 8} sets the left side and keeps the other three. The nested
// Fields refuses unknown sides, and a value that is not an object.
void ReadPadding(const Fields& f, LayoutGroup& group) {
    const Json* v = f.Find("padding");
    if (!v) return;
    Fields p(*v, {"left", "right", "top", "bottom"});
    p.Read("left", group.padding.left);
    p.Read("right", group.padding.right);
    p.Read("top", group.padding.top);
    p.Read("bottom", group.padding.bottom);
}

// The picture at `path`; a missing one is the document's authoring fault, told once with where it is.
std::shared_ptr<const Sprite> LoadSprite(const std::string& path, const GameObject& object) {
    // Without a current prefab context the message still needs a document name, so a placeholder
    // stands in.
    const PrefabContext* context = PrefabContext::Current();
    const std::string document = context ? context->Document() : std::string("(no document)");
    // Asked first because Load would log a missing picture without saying which document and
    // object want it. A path that the resource loader refuses also counts as not existing and ends
    // here. Null is no FieldError: the component is still built, just without a picture.
    if (!Resources::Exists<Sprite>(path)) {
        Log::Error("{}: no picture at '{}' (image on '{}')", document, path, PrefabContext::PathOf(object));
        return nullptr;
    }
    // Can still be null when the file exists but does not decode; Load logs that case itself.
    return Resources::Load<Sprite>(path);
}

// All five values are read into locals seeded from the rect before any setter runs, so a bad field
// leaves the rect as it was. With only "pivot" given, the other setters are handed the values the
// rect already had.
void ApplyRectTransform(GameObject& object, const Json& j) {
    Fields f(j, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"});
    RectTransform& rect = RectTransform::Of(object);
    glm::vec2 anchorMin = rect.AnchorMin(), anchorMax = rect.AnchorMax(), pivot = rect.Pivot();
    glm::vec2 size = rect.SizeDelta(), position = rect.AnchoredPosition();
    f.Read("anchorMin", anchorMin);
    f.Read("anchorMax", anchorMax);
    f.Read("pivot", pivot);
    f.Read("sizeDelta", size);
    f.Read("anchoredPosition", position);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

void ApplyImage(GameObject& object, const Json& j) {
    Fields f(j, {"sprite", "color", "raycastTarget", "imageType", "fillMethod", "fillOrigin", "fillClockwise",
                 "fillAmount", "preserveAspect"});
    Image& image = object.AddComponent<Image>();
    // The returned reference is dropped; the call is there so that the object has its rect
    // transform even when the document lists none. The other handlers that discard it do so for
    // the same reason.
    RectTransform::Of(object);
    ReadGraphic(f, image);
    f.Enum("imageType", image.type,
           {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Tiled", Image::Type::Tiled},
            {"Filled", Image::Type::Filled}});
    // Must be read before "fillOrigin", whose names are chosen by the method stored here. If the
    // key is absent, the image's existing method decides.
    f.Enum("fillMethod", image.fillMethod,
           {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
            {"Radial360", Image::FillMethod::Radial360}});
    // "Left" becomes RadialLeft under Radial360 and Image::Left under Horizontal, while under
    // Vertical it fails with "expected one of Bottom, Top".
    if (const Json* origin = f.Find("fillOrigin"); origin && origin->is_string()) {
        // The names depend on the fill method, as the image's own enumerations say.
        if (image.fillMethod == Image::FillMethod::Radial360)
            f.Enum("fillOrigin", image.fillOrigin,
                   {{"Bottom", int{Image::RadialBottom}}, {"Right", int{Image::RadialRight}},
                    {"Top", int{Image::RadialTop}}, {"Left", int{Image::RadialLeft}}});
        else if (image.fillMethod == Image::FillMethod::Horizontal)
            f.Enum("fillOrigin", image.fillOrigin, {{"Left", int{Image::Left}}, {"Right", int{Image::Right}}});
        else
            f.Enum("fillOrigin", image.fillOrigin, {{"Bottom", int{Image::Bottom}}, {"Top", int{Image::Top}}});
    } else {
        // Reached for a number, or when the key is absent and nothing changes. A number is stored
        // as read, with no check that it suits the fill method.
        f.Read("fillOrigin", image.fillOrigin);
    }
    f.Read("fillClockwise", image.fillClockwise);
    f.Read("preserveAspect", image.preserveAspect);
    // The amount sits behind a getter and a setter, so it takes a detour through a local instead
    // of being read in place.
    float fill = image.FillAmount();
    f.Read("fillAmount", fill);
    image.SetFillAmount(fill);
    // Leaving the key out means no picture is set; an empty string is an error, not a way to say
    // "none".
    if (const Json* sprite = f.Find("sprite")) {
        if (!sprite->is_string() || sprite->get_ref<const std::string&>().empty())
            throw FieldError("sprite: expected a picture's resource path");
        image.sprite = LoadSprite(sprite->get<std::string>(), object);
    }
}

void ApplyText(GameObject& object, const Json& j) {
    Fields f(j, {"text", "fontSize", "color", "alignment", "raycastTarget"});
    Text& text = object.AddComponent<Text>();
    RectTransform::Of(object);
    ReadGraphic(f, text);
    f.Read("text", text.text);
    f.Read("fontSize", text.fontSize);
    // Tests the final size, whether it came from the document or from the component's default, so
    // 0 and negative sizes both fail.
    if (text.fontSize <= 0) throw FieldError("fontSize: expected a positive size");
    f.Enum("alignment", text.alignment, kAnchors);
}

void ApplyButton(GameObject& object, const Json& j) {
    Fields f(j, {"interactable"});
    Button& button = object.AddComponent<Button>();
    f.Read("interactable", button.interactable);
}

void ApplyToggle(GameObject& object, const Json& j) {
    Fields f(j, {"isOn", "interactable", "graphic"});
    Toggle& toggle = object.AddComponent<Toggle>();
    f.Read("interactable", toggle.interactable);
    bool on = toggle.IsOn();
    f.Read("isOn", on);
    // The state is set here even if no "graphic" is given, since the link below runs only for
    // documents that name one.
    toggle.SetIsOnWithoutNotify(on);
    // The link runs after this function has returned, so it holds a Ref and asks again for the
    // toggle. If Get gives null by then, the link does nothing.
    Ref<Toggle> self(toggle);
    f.Link("graphic", object, [self](GameObject& target) {
        Graphic* g = target.GetComponent<Graphic>();
        // A plain runtime_error, because this runs outside the Register wrapper that catches
        // FieldError; whoever runs the deferred links has to handle it.
        if (!g) throw std::runtime_error(fmt::format("'{}' has no image or text to show", target.name));
        if (Toggle* t = self.Get()) {
            t->graphic = Ref<Graphic>(g);
            // Sets the state it already has once more, because the first call was made before the
            // graphic was attached.
            t->SetIsOnWithoutNotify(t->IsOn());
        }
    });
}

void ApplyScrollRect(GameObject& object, const Json& j) {
    Fields f(j, {"content", "viewport", "horizontal", "vertical", "movementType"});
    ScrollRect& scroll = object.AddComponent<ScrollRect>();
    RectTransform::Of(object);
    f.Read("horizontal", scroll.horizontal);
    f.Read("vertical", scroll.vertical);
    f.Enum("movementType", scroll.movementType,
           {{"Unrestricted", ScrollRect::MovementType::Unrestricted}, {"Clamped", ScrollRect::MovementType::Clamped}});
    Ref<ScrollRect> self(scroll);
    // Unlike the toggle's graphic, any object will do as target: its rect transform is taken
    // through Of, with no component demanded. Content and viewport are linked independently, so
    // either may be left out.
    f.Link("content", object, [self](GameObject& target) {
        if (ScrollRect* s = self.Get()) s->content = Ref<RectTransform>(RectTransform::Of(target));
    });
    f.Link("viewport", object, [self](GameObject& target) {
        if (ScrollRect* s = self.Get()) s->viewport = Ref<RectTransform>(RectTransform::Of(target));
    });
}

void ApplyVerticalLayoutGroup(GameObject& object, const Json& j) {
    Fields f(j, {"padding", "childAlignment", "spacing", "childControlWidth", "childControlHeight",
                 "childForceExpandWidth", "childForceExpandHeight"});
    auto& group = object.AddComponent<VerticalLayoutGroup>();
    RectTransform::Of(object);
    ReadPadding(f, group);
    f.Enum("childAlignment", group.childAlignment, kAnchors);
    f.Read("spacing", group.spacing);
    f.Read("childControlWidth", group.childControlWidth);
    f.Read("childControlHeight", group.childControlHeight);
    f.Read("childForceExpandWidth", group.childForceExpandWidth);
    f.Read("childForceExpandHeight", group.childForceExpandHeight);
}

// Here "spacing" and "cellSize" are read into the grid's own field types, so the accepted JSON
// shape follows from those types and not from this function.
void ApplyGridLayoutGroup(GameObject& object, const Json& j) {
    Fields f(j, {"padding", "childAlignment", "cellSize", "spacing", "startCorner", "startAxis", "constraint",
                 "constraintCount"});
    auto& grid = object.AddComponent<GridLayoutGroup>();
    RectTransform::Of(object);
    ReadPadding(f, grid);
    f.Enum("childAlignment", grid.childAlignment, kAnchors);
    f.Read("cellSize", grid.cellSize);
    f.Read("spacing", grid.spacing);
    using G = GridLayoutGroup;
    f.Enum("startCorner", grid.startCorner,
           {{"UpperLeft", G::Corner::UpperLeft}, {"UpperRight", G::Corner::UpperRight},
            {"LowerLeft", G::Corner::LowerLeft}, {"LowerRight", G::Corner::LowerRight}});
    f.Enum("startAxis", grid.startAxis, {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
    f.Enum("constraint", grid.constraint,
           {{"Flexible", G::Constraint::Flexible}, {"FixedColumnCount", G::Constraint::FixedColumnCount},
            {"FixedRowCount", G::Constraint::FixedRowCount}});
    f.Read("constraintCount", grid.constraintCount);
    // Applies under every constraint, so a count of 0 is refused even with "Flexible".
    if (grid.constraintCount < 1) throw FieldError("constraintCount: expected 1 or more");
}

void ApplyContentSizeFitter(GameObject& object, const Json& j) {
    Fields f(j, {"horizontalFit", "verticalFit"});
    auto& fitter = object.AddComponent<ContentSizeFitter>();
    using Fit = ContentSizeFitter::FitMode;
    // The two axes are independent, and an omitted one keeps the fitter's default. A new fit mode
    // has to be added to both lists before documents can use it.
    f.Enum("horizontalFit", fitter.horizontalFit, {{"Unconstrained", Fit::Unconstrained}, {"PreferredSize", Fit::PreferredSize}});
    f.Enum("verticalFit", fitter.verticalFit, {{"Unconstrained", Fit::Unconstrained}, {"PreferredSize", Fit::PreferredSize}});
}

void ApplyLayoutElement(GameObject& object, const Json& j) {
    Fields f(j, {"ignoreLayout", "preferredWidth", "preferredHeight"});
    auto& element = object.AddComponent<LayoutElement>();
    // Sizes are stored as read, with no range check at this point.
    f.Read("ignoreLayout", element.ignoreLayout);
    f.Read("preferredWidth", element.preferredWidth);
    f.Read("preferredHeight", element.preferredHeight);
}

void ApplyRectMask(GameObject& object, const Json& j) {
    // The empty list is the point: building Fields checks that the description is an object with
    // nothing beyond "type" and "enabled".
    Fields f(j, {});
    object.AddComponent<RectMask2D>();
    RectTransform::Of(object);
}

void ApplyCanvasGroup(GameObject& object, const Json& j) {
    Fields f(j, {"alpha", "interactable", "blocksRaycasts"});
    auto& group = object.AddComponent<CanvasGroup>();
    f.Read("alpha", group.alpha);
    // Written as a negated range so that NaN fails too; testing `alpha < 0 || alpha > 1` would let
    // it through. Both ends, 0 and 1, are allowed.
    if (!(group.alpha >= 0.0f && group.alpha <= 1.0f)) throw FieldError("alpha: expected 0..1");
    f.Read("interactable", group.interactable);
    f.Read("blocksRaycasts", group.blocksRaycasts);
}

void ApplyCanvas(GameObject& object, const Json& j) {
    Fields f(j, {"sortingOrder"});
    auto& canvas = object.AddComponent<Canvas>();
    RectTransform::Of(object);
    f.Read("sortingOrder", canvas.sortingOrder);
}

void ApplyCanvasScaler(GameObject& object, const Json& j) {
    Fields f(j, {"uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"});
    auto& scaler = object.AddComponent<CanvasScaler>();
    using Mode = CanvasScaler::ScaleMode;
    // The mode does not restrict the other keys: a document may give "scaleFactor" and
    // "referenceResolution" together, and both are stored.
    f.Enum("uiScaleMode", scaler.uiScaleMode,
           {{"ConstantPixelSize", Mode::ConstantPixelSize}, {"ScaleWithScreenSize", Mode::ScaleWithScreenSize}});
    f.Read("referenceResolution", scaler.referenceResolution);
    f.Read("matchWidthOrHeight", scaler.matchWidthOrHeight);
    f.Read("scaleFactor", scaler.scaleFactor);
}

// Fields are read in groups, each followed by its checks. These test the resulting values, so an
// inconsistent default would be caught as well as a bad document.
void ApplyParticleSystem(GameObject& object, const Json& j) {
    Fields f(j, {"duration", "loop", "playOnAwake", "startDelay", "startLifetime", "startColor", "maxParticles",
                 "rateOverTime", "bursts", "startSpeed", "direction", "spread", "gravity", "startSize", "sprite"});
    auto& particles = object.AddComponent<ParticleSystem>();
    f.Read("startSpeed", particles.startSpeed);
    f.Read("direction", particles.direction);
    f.Read("spread", particles.spread);
    f.Read("gravity", particles.gravity);
    f.Read("startSize", particles.startSize);
    if (particles.startSize < 0.0f) throw FieldError("startSize: must not be negative");
    if (const Json* sprite = f.Find("sprite")) {
        if (!sprite->is_string() || sprite->get_ref<const std::string&>().empty())
            throw FieldError("sprite: expected a picture's resource path");
        particles.sprite = LoadSprite(sprite->get<std::string>(), object);
    }
    f.Read("duration", particles.duration);
    f.Read("loop", particles.loop);
    f.Read("playOnAwake", particles.playOnAwake);
    f.Read("startDelay", particles.startDelay);
    f.Read("startLifetime", particles.startLifetime);
    f.Colour("startColor", particles.startColor);
    f.Read("maxParticles", particles.maxParticles);
    f.Read("rateOverTime", particles.rateOverTime);
    // Duration must be above zero, whereas lifetime, delay and rate may be exactly zero.
    if (particles.duration <= 0.0f) throw FieldError("duration: expected a positive time");
    if (particles.startLifetime < 0.0f || particles.startDelay < 0.0f || particles.rateOverTime < 0.0f)
        throw FieldError("startLifetime, startDelay and rateOverTime must not be negative");
    if (particles.maxParticles < 0) throw FieldError("maxParticles: must not be negative");
    if (const Json* bursts = f.Find("bursts")) {
        if (!bursts->is_array()) throw FieldError("bursts: expected a list");
        // A given list replaces the existing bursts instead of adding to them: "bursts": [] leaves
        // none, while omitting the key keeps what the component had.
        particles.bursts.clear();
        for (std::size_t i = 0; i < bursts->size(); ++i) {
            // Each entry gets its own key check, so a misspelt key inside a burst fails the whole
            // component. A key left out keeps the default of a fresh Burst.
            Fields b((*bursts)[i], {"time", "count"});
            ParticleSystem::Burst burst;
            b.Read("time", burst.time);
            b.Read("count", burst.count);
            // The index counts from 0: a count of -1 in the second entry reports "bursts[1]:
            // negative time or count".
            if (burst.time < 0.0f || burst.count < 0) throw FieldError(fmt::format("bursts[{}]: negative time or count", i));
            particles.bursts.push_back(burst);
        }
    }
}

}  // namespace

// The strings are the names under which the registry knows these handlers, independent of the C++
// names: "RectMask2D" leads to ApplyRectMask. Changing a string changes what documents must write.
// A new component needs its handler above and a line here.
void RegisterUiComponents() {
    Register<RectTransform>("RectTransform", ApplyRectTransform);
    Register<Image>("Image", ApplyImage);
    Register<Text>("Text", ApplyText);
    Register<Button>("Button", ApplyButton);
    Register<Toggle>("Toggle", ApplyToggle);
    Register<ScrollRect>("ScrollRect", ApplyScrollRect);
    Register<VerticalLayoutGroup>("VerticalLayoutGroup", ApplyVerticalLayoutGroup);
    Register<GridLayoutGroup>("GridLayoutGroup", ApplyGridLayoutGroup);
    Register<ContentSizeFitter>("ContentSizeFitter", ApplyContentSizeFitter);
    Register<LayoutElement>("LayoutElement", ApplyLayoutElement);
    Register<RectMask2D>("RectMask2D", ApplyRectMask);
    Register<CanvasGroup>("CanvasGroup", ApplyCanvasGroup);
    Register<Canvas>("Canvas", ApplyCanvas);
    Register<CanvasScaler>("CanvasScaler", ApplyCanvasScaler);
    Register<ParticleSystem>("ParticleSystem", ApplyParticleSystem);
}

}  // namespace engine

/*
 * Turns a JSON tree into a template GameObject. BuildPrefab makes the root and hands it to Fill,
 * which lays down an include, the transform, the components and the children in that order and
 * calls itself for each child; Include reads another document and calls Fill on the same object.
 * Each document has one JsonReadPath naming the place being read. Fail leaves by exception and the
 * path is popped only on success, so BuildPrefab's handlers still find it at the failing spot.
 * Links queued in the PrefabContext run once the root's Fill has returned.
 */
#include "engine/resources/PrefabReader.h"

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/PrefabContext.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kObjectKeys[] = {"name", "active", "include", "transform", "components", "children"};
// Documents that include documents that include documents...: past this it is a mistake.
constexpr std::size_t kMaxIncludeDepth = 16;

// The documents whose text is being read, outermost first.
using IncludeStack = std::vector<std::string>;
constexpr std::string_view kTransformKeys[] = {"position", "euler", "scale"};

template <std::size_t N>
void ReportUnknownKeys(const Json& j, const std::string_view (&known)[N], const JsonReadPath& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || it.key() == k;
        if (!isKnown) Log::Warning("Prefab: ignored key '{}' at '{}'", it.key(), path.Text().empty() ? "top" : path.Text());
    }
}

// A missing key leaves `out` as it was, so whatever the caller put there first is the default. If
// the read throws, the key stays on the path for the error message.
template <class T>
void ReadKey(const Json& object, const char* key, T& out, JsonReadPath& path) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const std::size_t mark = path.Size();
    path.PushKey(key);
    json_detail::Read(*it, out, path);
    path.Pop(mark);
}

void ApplyTransform(const Json& j, Transform& t, JsonReadPath& path) {
    if (!j.is_object()) path.Fail(std::string("expected an object, got ") + json_detail::KindName(j));
    ReportUnknownKeys(j, kTransformKeys, path);
    // Position and scale start from the object's current values, so an including object that gives
    // only "scale" keeps the included root's position.
    glm::vec3 position = t.LocalPosition(), euler(0.0f), scale = t.LocalScale();
    ReadKey(j, "position", position, path);
    ReadKey(j, "euler", euler, path);
    ReadKey(j, "scale", scale, path);
    t.SetLocalPosition(position);
    // The euler angles start at zero instead of the current rotation, so setting them without the
    // key would wipe out a rotation taken from an included document.
    if (j.contains("euler")) t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
}

void AddComponents(const Json& list, GameObject& object, JsonReadPath& path) {
    if (!list.is_array()) path.Fail(std::string("expected a list, got ") + json_detail::KindName(list));
    const std::size_t mark = path.Size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        path.PushIndex(i);
        const Json& c = list[i];
        if (!c.is_object()) path.Fail(std::string("expected an object, got ") + json_detail::KindName(c));
        std::string type;
        ReadKey(c, "type", type, path);
        if (type.empty()) path.Fail("component without a \"type\"");
        const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
        if (!factory) path.Fail(fmt::format("unknown component type '{}'", type));
        // One factory call may add several components: a MeshRenderer with a "mesh" also gives its
        // object a MeshFilter. With one component present before and two added, "enabled": false
        // switches off indices 1 and 2 and leaves index 0 alone.
        const std::size_t before = object.Components().size();
        if (JsonResult r = (*factory)(object, c); !r) path.Fail(fmt::format("{}: {}", type, r.error));
        bool enabled = true;
        ReadKey(c, "enabled", enabled, path);
        if (!enabled)
            for (std::size_t k = before; k < object.Components().size(); ++k) object.Components()[k]->enabled = false;
        path.Pop(mark);
    }
}

void Fill(const Json& j, GameObject& object, JsonReadPath& path, IncludeStack& stack);

// The resource path after the last '/': the default name of an object that includes it.
std::string LastSegment(const std::string& document) {
    const std::size_t slash = document.rfind('/');
    return slash == std::string::npos ? document : document.substr(slash + 1);
}

// Builds `object` from the document named by the object's "include": its components and
// children, its transform and its active flag, as if its root's text stood here.
void Include(const Json& j, GameObject& object, JsonReadPath& path, IncludeStack& stack) {
    std::string document;
    ReadKey(j, "include", document, path);
    const std::size_t mark = path.Size();
    path.PushKey("include");
    std::string why;
    if (!IsSafeResourcePath(document, why)) path.Fail(fmt::format("refused document '{}': {}", document, why));
    // The stack holds only the documents still open, so two siblings may include the same one. If
    // A includes B and B includes A, the stack is [A, B] when A is asked for again, and the build
    // fails here instead of recursing.
    if (std::find(stack.begin(), stack.end(), document) != stack.end())
        path.Fail(fmt::format("'{}' includes itself", document));
    if (stack.size() >= kMaxIncludeDepth) path.Fail(fmt::format("documents nest deeper than {} at '{}'", kMaxIncludeDepth, document));
    const std::optional<ResourceFile> file = Resources::Locate(document, ResourceType<GameObject>::Extensions());
    if (!file) path.Fail(fmt::format("no document '{}'", document));
    std::string text, error;
    if (!ReadResourceBytes(file->file, text, error)) path.Fail(fmt::format("'{}': {}", document, error));
    Json tree;
    if (JsonResult parsed = ParseJson(text, tree); !parsed) path.Fail(fmt::format("'{}': {}", document, parsed.error));
    // Errors inside the included document name their place in it, after where it is included.
    JsonReadPath inner;
    stack.push_back(document);
    try {
        if (!tree.is_object()) inner.Fail(std::string("expected an object, got ") + json_detail::KindName(tree));
        // Fills the including object itself, so no extra level appears in the tree. Fill does not
        // read "name", so a name at the included document's root has no effect; the including side
        // has already chosen one.
        Fill(tree, object, inner, stack);
    } catch (const std::exception& e) {
        // Wraps the inner message with the document's name, once for each level of nesting. This
        // throws again, so the pop of the stack below is skipped, which does no harm because the
        // whole build is given up.
        path.Fail(fmt::format("'{}': {}", document, e.what()));
    }
    stack.pop_back();
    path.Pop(mark);
}

// Whether an includer's components only place it: RectTransform fields, applied over the included
// root's own rectangle.
bool OnlyPlacement(const Json& components) {
    // A value that is not a list is refused here, while an empty list passes, since all_of holds
    // for no elements.
    if (!components.is_array()) return false;
    return std::all_of(components.begin(), components.end(), [](const Json& c) {
        const auto type = c.is_object() ? c.find("type") : c.end();
        return type != c.end() && type->is_string() && type->get<std::string>() == "RectTransform";
    });
}

void Fill(const Json& j, GameObject& object, JsonReadPath& path, IncludeStack& stack) {
    ReportUnknownKeys(j, kObjectKeys, path);
    if (j.contains("include")) {
        // What the including object says is laid over the included root: its place (a transform,
        // or for a widget the fields of a RectTransform), its active flag, children after the
        // included ones; every other component stays the document's.
        if (auto it = j.find("components"); it != j.end() && !OnlyPlacement(*it))
            path.Fail("an object that includes a document takes no components of its own but a RectTransform that places it");
        // This must come before the object's own keys are applied: the transform, components and
        // children below then land on top of what the document set.
        Include(j, object, path, stack);
    }
    if (auto it = j.find("transform"); it != j.end()) {
        const std::size_t mark = path.Size();
        path.PushKey("transform");
        ApplyTransform(*it, object.transform(), path);
        path.Pop(mark);
    }
    if (auto it = j.find("components"); it != j.end()) {
        const std::size_t mark = path.Size();
        path.PushKey("components");
        AddComponents(*it, object, path);
        path.Pop(mark);
    }
    if (auto it = j.find("children"); it != j.end()) {
        const std::size_t mark = path.Size();
        path.PushKey("children");
        if (!it->is_array()) path.Fail(std::string("expected a list, got ") + json_detail::KindName(*it));
        // Popping to this mark drops a child's index but keeps "children" on the path; the outer
        // mark drops both.
        const std::size_t listMark = path.Size();
        for (std::size_t i = 0; i < it->size(); ++i) {
            path.PushIndex(i);
            const Json& child = (*it)[i];
            if (!child.is_object()) path.Fail(std::string("expected an object, got ") + json_detail::KindName(child));
            std::string name = "GameObject";
            // The name is settled in three steps: "GameObject", then the include's last segment
            // ("UI/SpongeSlot" gives "SpongeSlot"), then an explicit "name". An include that is
            // not a string is passed over here and left to Include's own read.
            if (auto inc = child.find("include"); inc != child.end() && inc->is_string()) name = LastSegment(inc->get<std::string>());
            ReadKey(child, "name", name, path);
            // The child is created and filled only now, after this object's components were read,
            // so a component that refers to a child by path has to queue a link.
            Fill(child, object.CreateChild(std::move(name)), path, stack);
            path.Pop(listMark);
        }
        path.Pop(mark);
    }
    bool active = true;
    ReadKey(j, "active", active, path);
    if (!active) object.SetActive(false);
}

}  // namespace

std::unique_ptr<GameObject> BuildPrefab(const Json& tree, const std::string& defaultName, std::string& error,
                                        std::string_view document) {
    JsonReadPath path;
    PrefabContext context(document.empty() ? defaultName : std::string(document));
    PrefabContext::Scope scope(context);
    try {
        if (!tree.is_object()) path.Fail(std::string("expected an object, got ") + json_detail::KindName(tree));
        std::string name = defaultName;
        ReadKey(tree, "name", name, path);
        auto root = GameObject::CreateTemplate(std::move(name));
        IncludeStack stack;
        // Only a given `document` goes on the stack; `defaultName` never does. Without it, a text
        // that includes its own document is caught one level further down.
        if (!document.empty()) stack.emplace_back(document);
        Fill(tree, *root, path, stack);
        // A link's error already carries the place that asked for it, so the path is emptied to
        // keep the handler below from adding another.
        path.Pop(0);
        context.RunLinks();
        return root;
    } catch (const JsonFieldError& e) {
        // Caught ahead of the general handler, which would put the path in front of the message;
        // this one is passed on as it stands. Either way the half-built root has been destroyed
        // during unwinding.
        error = e.what();
    } catch (const std::exception& e) {  // from a component's apply function
        error = path.Text().empty() ? std::string(e.what()) : fmt::format("{}: {}", path.Text(), e.what());
    }
    return nullptr;
}

std::unique_ptr<GameObject> ReadPrefab(std::string_view text, const std::string& defaultName, std::string& error,
                                       std::string_view document) {
    Json tree;
    // Text that does not parse never reaches BuildPrefab, so the error is the parser's alone,
    // without the document's name.
    if (JsonResult parsed = ParseJson(text, tree); !parsed) {
        error = parsed.error;
        return nullptr;
    }
    return BuildPrefab(tree, defaultName, error, document);
}

}  // namespace engine

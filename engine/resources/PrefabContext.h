#pragma once
// What a component's prefab reader may know about the document being built: its name (the
// resource path for a loaded document), the object whose components are being read, and links to
// run once the whole tree exists (references to children by path, which are built after their
// parent's components).
//
// Set only while `BuildPrefab` runs, on the thread that runs it.

#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefabContext {
public:
    /// The document being built, or null outside `BuildPrefab`.
    static PrefabContext* Current();

    /// The document's name (its resource path when loaded through Resources).
    const std::string& Document() const { return _document; }
    /// The path of `object` below the document's root ("" for the root itself).
    static std::string PathOf(const GameObject& object);

    /// Runs `link` after the whole tree is built; a link that throws fails the prefab, its message
    /// prefixed with `where` (the place of the field that asked for it).
    void AfterTree(std::string where, std::function<void()> link);

    /// The object at `path` below `from` ("" is `from` itself); throws naming the path if missing.
    static GameObject& Resolve(GameObject& from, std::string_view path);

    /// Makes this the current context until the scope ends (the reader does this).
    class Scope {
    public:
        explicit Scope(PrefabContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PrefabContext* _previous;
    };

    explicit PrefabContext(std::string document) : _document(std::move(document)) {}
    /// Runs the links in the order they were asked for (the reader does this once).
    void RunLinks();

private:
    struct Link {
        std::string where;
        std::function<void()> run;
    };
    std::string _document;
    std::vector<Link> _links;
};

}  // namespace engine

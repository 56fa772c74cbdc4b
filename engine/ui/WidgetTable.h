#pragma once
// The one table of a document's widgets that a screen's code holds: each row names a path below
// the document's root and the field that points at the widget there. The same rows bind a fresh
// copy of the document and remap the fields of a cloned screen, so the two cannot disagree.
//
//     const engine::WidgetTable<OfflineGift> kWidgets{
//         {"Amount", &OfflineGift::offlineGiftAmount},   // a component: the first Text there
//         {"Claim", &OfflineGift::offlineGiftClaimButton},  // Ref<GameObject>: the object itself
//         {"Knobs/Knob{}", &SpongeMenu::pageKnob},       // an array: {} is each index
//         {"Stars", &RateUs::stars},                     // a vector: the children that have one
//     };
//     kWidgets.Bind(*this, find);       // when the document is copied into the scene
//     kWidgets.Remap(*this, map);       // in OnCloned
//
// A missing widget is the finder's one error line naming the document and the path; its field
// stays empty.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/WidgetFinder.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

template <class Owner>
class WidgetTable {
public:
    class Row {
    public:
        /// The widget at `path` (a T on that object, or the object itself for a GameObject).
        template <class T>
        Row(std::string path, engine::Ref<T> Owner::*field)
            : _bind([path = std::move(path), field](Owner& owner, const WidgetFinder& find) { owner.*field = Find<T>(find, path); }),
              _remap([field](Owner& owner, const CloneMap& map) { owner.*field = map.Remap(owner.*field); }) {}
        /// One widget for each element, at `pattern` with "{}" replaced by the element's index.
        template <class T, std::size_t N>
        Row(std::string pattern, std::array<engine::Ref<T>, N> Owner::*field)
            : _bind([pattern = std::move(pattern), field](Owner& owner, const WidgetFinder& find) {
                  for (std::size_t i = 0; i < N; ++i) (owner.*field)[i] = Find<T>(find, Indexed(pattern, i));
              }),
              _remap([field](Owner& owner, const CloneMap& map) {
                  for (auto& ref : owner.*field) ref = map.Remap(ref);
              }) {}

        /// Each child of the object at `path` that has a T, in sibling order (the others are
        /// passed over).
        template <class T>
        Row(std::string path, std::vector<engine::Ref<T>> Owner::*field)
            : _bind([path = std::move(path), field](Owner& owner, const WidgetFinder& find) {
                  auto& list = owner.*field;
                  list.clear();
                  GameObject* parent = find.Object(path);
                  if (!parent) return;
                  for (int i = 0; i < parent->transform().ChildCount(); ++i)
                      if (T* found = parent->transform().GetChild(i).gameObject().template GetComponent<T>()) list.emplace_back(*found);
              }),
              _remap([field](Owner& owner, const CloneMap& map) {
                  for (auto& ref : owner.*field) ref = map.Remap(ref);
              }) {}

    private:
        friend class WidgetTable;

        template <class T>
        static engine::Ref<T> Find(const WidgetFinder& find, std::string_view path) {
            if constexpr (std::is_same_v<T, GameObject>)
                return find.ObjectRef(path);
            else
                return find.template Ref<T>(path);
        }
        static std::string Indexed(std::string_view pattern, std::size_t index) {
            // Built by concatenation: GCC 12's -O3 sees a false overlap in string::replace here.
            const std::size_t at = pattern.find("{}");
            if (at == std::string_view::npos) return std::string(pattern);
            return std::string(pattern.substr(0, at)) + std::to_string(index) + std::string(pattern.substr(at + 2));
        }

        std::function<void(Owner&, const WidgetFinder&)> _bind;
        std::function<void(Owner&, const CloneMap&)> _remap;
    };

    WidgetTable(std::initializer_list<Row> rows) : _rows(rows) {}

    /// Points every field at its widget below the finder's root.
    void Bind(Owner& owner, const WidgetFinder& find) const {
        for (const Row& row : _rows) row._bind(owner, find);
    }
    /// Points every field of a copy at the copy of what the original's pointed at.
    void Remap(Owner& owner, const CloneMap& map) const {
        for (const Row& row : _rows) row._remap(owner, map);
    }

private:
    std::vector<Row> _rows;
};

}  // namespace engine

// Feeds arbitrary bytes to the JSON utility's parse-and-apply path and to the prefab reader.
// Beyond not crashing, it checks two promises: a failed apply leaves the object as it was, and a
// successful one writes text that reads back to the same text.

#include "engine/json/JsonUtility.h"
#include "engine/log/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/resources/PrefabReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::JsonField;
using engine::JsonFieldList;

enum class Mode : std::uint8_t { A, B };

struct Item {
    int id = 0;
    float weight = 1.0f;
    std::vector<std::string> tags;
    bool operator==(const Item&) const = default;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("id", &Item::id), JsonField("weight", &Item::weight), JsonField("tags", &Item::tags));
    }
};

struct Doc {
    int level = 1;
    std::int64_t big = 0;
    std::uint16_t small = 0;
    unsigned int count = 0;
    double ratio = 0.5;
    float speed = 2.0f;
    bool flag = false;
    Mode mode = Mode::A;
    std::string text = "x";
    glm::vec3 offset{0.0f};
    Item item;
    std::vector<Item> items;
    std::vector<std::vector<int>> grid;
    std::map<std::string, float> table;
    engine::Json extra;
    bool operator==(const Doc&) const = default;
    static constexpr auto JsonFields() {
        return JsonFieldList(JsonField("level", &Doc::level), JsonField("big", &Doc::big), JsonField("small", &Doc::small),
                             JsonField("count", &Doc::count), JsonField("ratio", &Doc::ratio),
                             JsonField("speed", &Doc::speed), JsonField("flag", &Doc::flag), JsonField("mode", &Doc::mode),
                             JsonField("text", &Doc::text), JsonField("offset", &Doc::offset),
                             JsonField("item", &Doc::item), JsonField("items", &Doc::items), JsonField("grid", &Doc::grid),
                             JsonField("table", &Doc::table), JsonField("extra", &Doc::extra));
    }
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Doc doc;
    doc.items = {Item{}};
    const Doc before = doc;
    if (engine::ApplyJson(text, doc)) {
        const std::string written = engine::ToJson(doc);
        Doc back;
        if (!engine::FromJson(written, back)) Broken("written text does not read back");
        if (engine::ToJson(back) != written) Broken("round trip changed the text");
    } else if (!(doc == before)) {
        // NaN never reaches a Doc from JSON, so == is a fair comparison here.
        Broken("a failed apply changed the object");
    }

    std::string error;
    auto prefab = engine::ReadPrefab(text, "fuzz", error);
    if (!prefab && error.empty()) Broken("a refused prefab gave no reason");
    engine::MaterialLibrary::Clear();  // names come from the input; do not let them pile up
    return 0;
}

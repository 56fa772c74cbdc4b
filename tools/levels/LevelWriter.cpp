/*
 * Builds the level text by hand from the JSON tree: other keys go out on one line each, while
 * `sides` is opened up so that each column has its own line. Write saves that same text, so
 * printed and saved levels match.
 */
#include "tools/levels/LevelWriter.h"

#include "engine/json/JsonUtility.h"

#include <fstream>

namespace facadia::levels {

using namespace FacadiaEditor::Scripts;

std::string LevelWriter::Format(const FacadiaLevel& level) {
    const engine::Json tree = engine::ToJsonTree(level);
    std::string out = "{\n";
    bool firstKey = true;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        if (!firstKey) out += ",\n";
        firstKey = false;
        out += "  " + engine::DumpJson(it.key()) + ": ";
        if (it.key() != "sides") {
            out += engine::DumpJson(it.value());
            continue;
        }
        out += "[\n";
        for (std::size_t k = 0; k < it.value().size(); ++k) {
            const engine::Json& side = it.value()[k];
            // The two keys of a side are spelled out here, so a field added to LevelSide would not
            // be written until it is added below.
            out += "    {\n      \"data\": [\n";
            const engine::Json& data = side["data"];
            for (std::size_t x = 0; x < data.size(); ++x)
                out += "        " + engine::DumpJson(data[x]) + (x + 1 < data.size() ? ",\n" : "\n");
            out += "      ],\n      \"spongePosition\": " + engine::DumpJson(side["spongePosition"]) + "\n    }";
            out += k + 1 < it.value().size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    out += "\n}\n";
    return out;
}

bool LevelWriter::Write(const std::filesystem::path& file, const FacadiaLevel& level) {
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file cannot be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps the line ends as \n on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Format(level);
    // Flushing first lets a failed write, such as on a full disk, show in the result.
    return static_cast<bool>(out.flush());
}

}  // namespace facadia::levels

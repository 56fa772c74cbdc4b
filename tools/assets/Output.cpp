/*
 * Stores generated files under one root and remembers their relative paths, so that leftovers of
 * the previous run can be removed. Call `Write` or `Record` for each file first and `Finish` once
 * at the end, because `Finish` deletes what the old manifest lists and this run has not recorded.
 */
#include "Output.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace assets {

namespace fs = std::filesystem;

Output::Output(fs::path root) : _root(std::move(root)) {}

bool Output::Write(const std::string& relative, std::string_view bytes, std::string& error) {
    const fs::path file = _root / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                // An unchanged file must still be recorded, or `Finish` would take it for a
                // leftover and delete it.
                Record(relative);
                return true;
            }
        }
    }
    // The bytes go to a neighbouring file first, so a failed write leaves the old file whole. The
    // inner block closes the stream before the rename.
    const fs::path temp = file.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot move " + temp.string() + " to " + file.string() + ": " + ec.message();
        return false;
    }
    Record(relative);
    return true;
}

void Output::Record(const std::string& relative) { _written.push_back(relative); }

bool Output::Finish(std::string& error) {
    // The set drops duplicates and sorts the names, so the manifest's text does not depend on the
    // order of writing.
    const std::set<std::string> now(_written.begin(), _written.end());
    const fs::path manifest = _root / std::string(kManifest);
    std::ifstream previous(manifest);
    // The old list must be read to its end before the manifest is truncated below. On a first run
    // there is no file to read and the loop does nothing.
    for (std::string line; std::getline(previous, line);) {
        // Only plain relative paths are ours to remove.
        if (line.empty() || now.count(line) || fs::path(line).is_absolute() || line.find("..") != std::string::npos)
            continue;
        std::error_code ec;
        fs::remove(_root / line, ec);
        // Folders emptied by the removal go too (a dropped sponge's skin folder).
        for (fs::path dir = fs::path(line).parent_path(); !dir.empty(); dir = dir.parent_path())
            if (!fs::is_empty(_root / dir, ec) || ec || !fs::remove(_root / dir, ec)) break;
    }
    std::string text;
    for (const std::string& file : now) text += file + "\n";
    std::ofstream out(manifest, std::ios::trunc);
    out << text;
    if (!out) {
        error = "cannot write " + manifest.string();
        return false;
    }
    return true;
}

}  // namespace assets

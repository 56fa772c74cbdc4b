#pragma once
// Where the maker writes: files under one output folder, each recorded in a manifest. A run
// removes what the previous run wrote and this one did not (a sponge dropped from the catalogue
// loses its picture and skin), and never touches files it did not write.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

class Output {
public:
    /// The manifest's file name, inside the output folder.
    static constexpr std::string_view kManifest = "assets-manifest.txt";

    explicit Output(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }
    /// Writes `bytes` at `relative` (folders made as needed), unchanged files left as they are so
    /// their times stay; false with `error` when it cannot.
    bool Write(const std::string& relative, std::string_view bytes, std::string& error);
    /// Records a file written by someone else on the maker's behalf (the video encoder).
    void Record(const std::string& relative);
    /// Removes the previous run's leftovers and writes the manifest; false with `error` on failure.
    bool Finish(std::string& error);
    /// Files written so far, relative to the root, in order.
    const std::vector<std::string>& Written() const { return _written; }

private:
    std::filesystem::path _root;
    std::vector<std::string> _written;
};

}  // namespace assets

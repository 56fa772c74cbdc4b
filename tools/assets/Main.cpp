// facadia-assets: makes the game's pictures, skins, sounds and cross-promotion clips from the
// configuration's catalogue. The build runs it; it can also be run by hand.

#include "AssetMaker.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <fstream>

// Reads the command line into the maker's options, runs the maker once, and reports the result.
// Errors go to stderr one by one, the counts and the elapsed time go to stdout, and any error
// makes the exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Makes Facadia's generated assets"};
    assets::MakerOptions options;
    std::string out;
    std::string stamp;
    bool noVideos = false;
    app.add_option("--catalogue", options.catalogueFile, "configuration asset with the shop catalogue and cross videos")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--out", out, "output folder (the build's generated folder)")->required();
    app.add_option("--ffmpeg", options.video.ffmpeg, "ffmpeg executable for the cross-promotion clips");
    app.add_flag("--no-videos", noVideos, "skip the cross-promotion clips");
    app.add_option("--stamp", stamp, "file touched after a run without errors");
    // Returns from `main` here on a bad command line or a help request, so the values copied below
    // are from a completed parse.
    CLI11_PARSE(app, argc, argv);
    options.out = out;
    options.videos = !noVideos;

    const auto start = std::chrono::steady_clock::now();
    const assets::MakerResult result = assets::MakeAssets(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& e : result.errors) fmt::print(stderr, "facadia-assets: error: {}\n", e);
    fmt::print("facadia-assets: {} pictures, {} skins, {} sounds, {} videos in {:.2f} s\n", result.pictures,
               result.skins, result.sounds, result.videos, seconds);
    if (!result.errors.empty()) return 1;
    // Reached only without errors, so a failed run leaves an older stamp untouched and a build
    // step that depends on it can run again.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "ok\n";
    return 0;
}

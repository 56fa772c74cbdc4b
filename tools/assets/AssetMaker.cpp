/*
 * Turns one set of options into a full output folder. MakeAssets reads the catalogue, and its
 * sponges become skins, which in turn feed the picture list. Pictures and videos are made through
 * ForEachInParallel, where each job fills its own slot; the calling thread then goes through the
 * slots in index order, so files and errors come out in a steady order. Failures are collected in
 * the result while the run goes on. The drawn canvases stay in memory until the contact sheet has
 * been made from them.
 */
#include "AssetMaker.h"

#include "Catalogue.h"
#include "ContactSheet.h"
#include "Lettering.h"
#include "Output.h"
#include "Palette.h"
#include "Pictures.h"
#include "Skins.h"
#include "Sounds.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <memory>

namespace assets {

namespace {

// Channels are rounded to three decimals, so 221/255 = 0.86667 becomes 0.867.
nlohmann::json ColourJson(Colour c) {
    auto r = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    return nlohmann::json::array({r(c.r), r(c.g), r(c.b), r(c.a)});
}

// Data the game's code reads beside the pictures: the look's role colours and the map stretch's
// button places, so neither is written down twice.
std::string PaletteJson() {
    // The ordered type keeps keys in the order they are assigned here; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json j;
    j["painted"] = ColourJson(palette::kPainted);
    j["unpainted"] = ColourJson(palette::kUnpainted);
    j["ink"] = ColourJson(palette::kInk);
    j["panel"] = ColourJson(palette::kCream);
    j["buildings"] = nlohmann::json::array();
    for (const Colour& c : palette::kBuildings) j["buildings"].push_back(nlohmann::ordered_json(ColourJson(c)));
    return j.dump(1) + "\n";
}

std::string PathPlacesJson() {
    nlohmann::ordered_json j;
    j["places"] = nlohmann::json::array();
    for (glm::vec2 p : MapPathPlaces()) j["places"].push_back(nlohmann::ordered_json::array({p.x, p.y}));
    return j.dump() + "\n";
}

// Runs `work(i)` for every i below `count` on a few threads.
template <class Work>
void ForEachInParallel(std::size_t count, Work&& work) {
    // The shared counter hands each index to exactly one thread, so `work` needs no lock as long
    // as it writes only to slot i. It must not throw: an exception leaving a thread ends the
    // program.
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0, which the clamp lifts to 1. On 16 hardware threads, 3
    // jobs get 3 threads and 40 jobs get 6; no jobs start none.
    const std::size_t threads = std::min<std::size_t>(count, std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) work(i);
        });
    for (std::thread& t : pool) t.join();
}

std::string LastSegment(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MakerResult MakeAssets(const MakerOptions& options) {
    MakerResult result;
    Output out(options.out);
    std::string error;
    auto write = [&](const std::string& relative, std::string_view bytes) {
        if (!out.Write(relative, bytes, error)) result.errors.push_back(error);
    };

    // Without the typeface the pictures lose their captions: an error, the rest is still made.
    if (std::string why; !font::Ready(why)) result.errors.push_back(why);

    const Catalogue catalogue = Catalogue::ReadFile(options.catalogueFile);
    result.errors.insert(result.errors.end(), catalogue.errors.begin(), catalogue.errors.end());

    const std::vector<Skin> skins = MakeSkins(catalogue.sponges);
    for (const Skin& skin : skins) {
        write("Resources/" + SkinPath(skin.id) + ".prefab.json", SkinPrefabJson(skin));
        ++result.skins;
    }

    // Pictures and clips are independent: draw them on several threads, write them in order.
    const std::vector<Picture> pictures = MakePictures(skins);
    // Pointers, because Canvas has no default constructor and each one is built inside its own
    // job.
    std::vector<std::unique_ptr<Canvas>> drawn(pictures.size());
    std::vector<std::string> pngs(pictures.size());
    ForEachInParallel(pictures.size(), [&](std::size_t i) {
        drawn[i] = std::make_unique<Canvas>(pictures[i].width, pictures[i].height);
        pictures[i].draw(*drawn[i]);
        pngs[i] = drawn[i]->EncodePng();
    });
    std::vector<SheetEntry> sheet;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pngs[i].empty()) result.errors.push_back(fmt::format("{}: PNG encoding failed", pictures[i].path));
        else write("Resources/" + pictures[i].path + ".png", pngs[i]);
        ++result.pictures;
        // The label relies on MakePictures putting one picture per skin first, in skin order;
        // later pictures are labelled by the last part of their path. The entry borrows the
        // canvas, so `drawn` must outlive the sheet.
        sheet.push_back({i < skins.size() ? skins[i].id : LastSegment(pictures[i].path), drawn[i].get()});
    }
    write("Resources/Images/Map/PathPlaces.json", PathPlacesJson());
    write("Resources/Art/Palette.json", PaletteJson());

    for (const Sound& s : MakeSounds()) {
        write("Resources/" + SoundPath(s.name) + ".wav", EncodeWav(s.samples, kSampleRate));
        ++result.sounds;
    }

    if (options.videos) {
        const std::vector<CrossVideoEntry>& videos = catalogue.crossVideos;
        std::vector<std::string> failures(videos.size());
        // Char rather than bool: vector<bool> packs flags into shared words, so threads setting
        // neighbouring flags would race.
        std::vector<char> made(videos.size(), 0);
        ForEachInParallel(videos.size(), [&](std::size_t i) {
            // MakeVideo gets the destination path itself, so clips bypass `write` and are recorded
            // below, once all threads have joined.
            made[i] = MakeVideo(videos[i], static_cast<int>(i), options.out / ("www/" + videos[i].serverPath),
                                options.video, failures[i]);
        });
        for (std::size_t i = 0; i < videos.size(); ++i) {
            if (made[i]) {
                out.Record("www/" + videos[i].serverPath);
                ++result.videos;
            } else {
                result.errors.push_back(fmt::format("video for {}: {}", videos[i].url, failures[i]));
            }
        }
    }

    const std::string sheetPng = MakeContactSheet(sheet).EncodePng();
    if (sheetPng.empty()) result.errors.push_back("contact sheet: PNG encoding failed");
    else write("contact-sheet.png", sheetPng);

    // Must stay last, after every write and Record call, so that it covers the whole run.
    if (!out.Finish(error)) result.errors.push_back(error);
    return result;
}

}  // namespace assets

// The asset maker's drawing and synthesis, without disk or encoder: what the build waits for.

#include "Pictures.h"
#include "Skins.h"
#include "Sounds.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Entries sponge0 to sponge8 carry false in their second field and sponge9 to sponge17 carry true,
// so both kinds reach the skin maker.
std::vector<assets::SpongeEntry> Catalogue() {
    std::vector<assets::SpongeEntry> sponges;
    for (int i = 0; i < 18; ++i) sponges.push_back({"sponge" + std::to_string(i), i >= 9});
    return sponges;
}

void BM_DrawAllPictures(benchmark::State& state) {
    // The picture list is built once, outside the timed loop. Each iteration then draws the full
    // list, every picture on a fresh canvas, so the time includes making the canvases.
    const std::vector<assets::Picture> pictures = assets::MakePictures(assets::MakeSkins(Catalogue()));
    for (auto _ : state) {
        for (const assets::Picture& p : pictures) {
            assets::Canvas c(p.width, p.height);
            p.draw(c);
            benchmark::DoNotOptimize(c);
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_DrawAllPictures)->Unit(benchmark::kMillisecond);

void BM_EncodeSpongePicture(benchmark::State& state) {
    const assets::Picture p = assets::MakePictures(assets::MakeSkins(Catalogue())).front();
    assets::Canvas c(p.width, p.height);
    // Drawn once before the loop, so that only the PNG encoding of this first picture is timed.
    p.draw(c);
    for (auto _ : state) benchmark::DoNotOptimize(c.EncodePng());
}
BENCHMARK(BM_EncodeSpongePicture)->Unit(benchmark::kMillisecond);

void BM_MakeSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::MakeSounds());
}
BENCHMARK(BM_MakeSounds)->Unit(benchmark::kMillisecond);

}  // namespace

// What showing a cross-promotion clip costs a frame: the FFmpeg backend decoding a 640 x 360,
// 30 fps H.264 clip and converting the picture due at each 60 Hz frame into the texture, against
// opening and preparing the file.

#include "platform/video/FfmpegVideoBackend.h"

#include "engine/render/Texture.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string& Clip() {
    static facadia::test::TempDir dir;
    static const std::string path = [] {
        const std::string p = (dir / "clip.mp4").string();
        std::vector<std::string> args = {FACADIA_BENCH_FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f",
                                         "lavfi", "-i", "testsrc=s=640x360:r=30:d=10", "-c:v", "libx264",
                                         "-pix_fmt", "yuv420p", p};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        return p;
    }();
    return path;
}

void BM_PrepareClip(benchmark::State& state) {
    platform::FfmpegVideoBackend backend;
    for (auto _ : state) {
        auto stream = backend.Open(Clip());
        benchmark::DoNotOptimize(stream->Status());
    }
}
BENCHMARK(BM_PrepareClip)->Unit(benchmark::kMillisecond);

// One iteration is one 60 Hz frame of playback; the clip rewinds at its end.
void BM_PlaybackFrame(benchmark::State& state) {
    platform::FfmpegVideoBackend backend;
    auto stream = backend.Open(Clip());
    if (stream->Status() != engine::VideoStreamStatus::Prepared) {
        state.SkipWithError("the clip did not prepare");
        return;
    }
    engine::Texture texture("clip", stream->Width(), stream->Height());
    double t = 0.0;
    for (auto _ : state) {
        stream->RenderFrame(t, texture);
        t += 1.0 / 60.0;
        if (t >= stream->Length()) t = 0.0;
    }
    state.counters["pictures"] = static_cast<double>(texture.Revision());
}
BENCHMARK(BM_PlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

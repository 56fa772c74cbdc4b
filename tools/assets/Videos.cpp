/*
 * Renders a short animated clip in memory and pipes its raw RGBA frames to an ffmpeg child
 * process, which encodes them as H.264 into a temporary MP4. The backdrop and the sponge are drawn
 * once; each frame starts as a copy of that backdrop, with wall cells, sponge and button painted
 * over it. Both drawing steps take their geometry from the same layout, so the cells land inside
 * the wall. The target name receives the clip only after the encoder has exited with success.
 */
#include "Videos.h"

#include "Canvas.h"
#include "Palette.h"
#include "Lettering.h"
#include "Skins.h"

#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <system_error>
#include <vector>

extern char** environ;

namespace assets {

namespace {

namespace pal = palette;
using glm::vec2;

constexpr int kCols = 4;
constexpr int kRows = 5;

// The cells in the order the sponge paints them: a snake from the bottom left.
vec2 SnakeCell(int i) {
    // Odd rows run right to left, so consecutive indices are always neighbouring cells: 3 is
    // column 3 of row 0, 4 is column 3 of row 1, and 5 is column 2 of row 1.
    const int row = i / kCols;
    const int col = row % 2 == 0 ? i % kCols : kCols - 1 - i % kCols;
    return {static_cast<float>(col), static_cast<float>(row)};
}

// Drops characters the font can't draw and stops at twelve kept ones. If nothing remains, the
// zero-based index gives a numbered name, so index 0 becomes "Game 1".
std::string Title(const CrossVideoEntry& video, int index) {
    std::string t;
    for (char c : video.name)
        if (font::Has(c) && t.size() < 12) t += c;
    return t.empty() ? fmt::format("Game {}", index + 1) : t;
}

struct Layout {
    float cell;
    vec2 origin;  // bottom left of the wall
};

Layout LayoutOf(const Canvas& c) {
    // Four columns of 17 % take 68 % of the width, centred. The y axis points down, so rows climb
    // from the origin by subtracting from y.
    const float cell = c.Size().x * 0.17f;
    return {cell, {c.Size().x * 0.5f - cell * kCols * 0.5f, c.Size().y * 0.72f}};
}

// What stays the same from frame to frame: sky, wall and title.
void DrawBackdrop(Canvas& c, const std::string& title) {
    const vec2 size = c.Size();
    const Layout l = LayoutOf(c);
    c.Clear(VerticalGradient(Hex(0xBFE4FA), pal::kCream, 0, size.y));
    // The panel extends 0.15 of a cell beyond the grid on every side.
    const Shape wall = sdf::RoundRect(l.origin + vec2(l.cell * kCols * 0.5f, -l.cell * kRows * 0.5f),
                                      vec2(l.cell * kCols, l.cell * kRows) * 0.5f + l.cell * 0.15f, l.cell * 0.2f);
    c.Fill(sdf::Grow(wall, 3), pal::kInk);
    c.Fill(wall, pal::kCream);
    const float h = font::FitHeight(title, size.x * 0.86f, size.y * 0.07f);
    const Shape text = font::Text(title, {size.x * 0.5f, size.y * 0.1f}, h);
    c.Fill(sdf::Grow(text, h * 0.09f), pal::kInk);
    c.Fill(text, pal::kButter);
}

void DrawFrame(Canvas& c, double t, double length, int index, const Canvas& sponge) {
    const Colour wallColours[] = {pal::kCoral, pal::kSky, pal::kLavender};
    const Colour painted = wallColours[index % 3];
    const vec2 size = c.Size();
    const Layout l = LayoutOf(c);
    const int total = kCols * kRows;
    // Painting fills the first 80 % of the clip; the rest shows the finished wall. With a length
    // of 10 and t = 4, progress is 0.5 * 19 = 9.5: cells 0 to 9 are painted and the sponge is
    // halfway between cells 9 and 10.
    const double progress = std::clamp(t / (length * 0.8), 0.0, 1.0) * (total - 1);
    const int done = static_cast<int>(progress);
    for (int i = 0; i < total; ++i) {
        const vec2 at = l.origin + (SnakeCell(i) * vec2(1, -1) + vec2(0.5f, -0.5f)) * l.cell;
        c.Fill(sdf::RoundRect(at, vec2(l.cell * 0.42f), l.cell * 0.1f), i <= done ? painted : pal::kUnpainted);
    }
    // At the last cell both ends are the same, so the sponge rests there instead of leaving the
    // grid.
    const vec2 a = SnakeCell(done), b = SnakeCell(std::min(done + 1, total - 1));
    const float f = static_cast<float>(progress - done);
    const vec2 spot = l.origin + ((a + (b - a) * f) * vec2(1, -1) + vec2(0.5f, -0.5f)) * l.cell;
    c.Draw(sponge, spot - sponge.Size() * 0.5f, 1.0f);
    // "Play now" pulses once a second.
    const float pulse = 1.0f + 0.06f * static_cast<float>(std::sin(t * 2 * 3.14159265));
    const Shape pill = sdf::RoundRect({size.x * 0.5f, size.y * 0.88f}, vec2(size.x * 0.34f, size.y * 0.05f) * pulse, size.y * 0.05f);
    c.Fill(sdf::Grow(pill, 3), pal::kInk);
    c.Fill(pill, pal::kMint);
    const Shape label = font::Text("Play now", {size.x * 0.5f, size.y * 0.88f}, size.y * 0.04f * pulse);
    c.Fill(label, pal::kWhite);
}

}  // namespace

// Returns false with `error` filled on failure. A directory that can't be created isn't reported
// here; it shows up later as an encoder failure.
bool MakeVideo(const CrossVideoEntry& video, int index, const std::filesystem::path& file, const VideoSettings& settings,
               std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string temp = file.string() + ".part.mp4";
    // Raw video has no header, so ffmpeg cuts the stream into frames by this size alone; it must
    // match the canvas. The yuv420p output also needs even width and height.
    const std::string sizeArg = fmt::format("{}x{}", settings.width, settings.height);
    const std::string fpsArg = std::to_string(settings.fps);
    // Single-threaded and bit-exact, so the same frames always make the same file.
    std::vector<std::string> args = {settings.ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgba", "-s", sizeArg, "-r", fpsArg, "-i", "pipe:0",
                                     "-c:v", "libx264", "-preset", "medium", "-crf", "30", "-pix_fmt", "yuv420p",
                                     "-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
                                     "-map_metadata", "-1", "-movflags", "+faststart", "-f", "mp4", temp};
    // These pointers refer into `args`, which must stay unchanged until the spawn. The list must
    // end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec: a clip encoded at the same time must not inherit this pipe and keep it open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard input doesn't inherit close-on-exec, so it survives into the
    // encoder.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, settings.ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a read end, writing to a dead encoder would block on a full pipe
    // instead of failing.
    close(pipeFds[0]);
    if (spawned != 0) {
        close(pipeFds[1]);
        error = fmt::format("cannot run '{}': {}", settings.ffmpeg, std::strerror(spawned));
        return false;
    }
    // A dying encoder must not kill the maker with SIGPIPE; the write error is enough.
    std::signal(SIGPIPE, SIG_IGN);

    Canvas sponge(static_cast<int>(settings.width * 0.22f), static_cast<int>(settings.width * 0.22f));
    DrawSkin(sponge, MakeSkins({{"video", index % 2 == 1}}).front());
    Canvas backdrop(settings.width, settings.height);
    DrawBackdrop(backdrop, Title(video, index));
    const int frames = static_cast<int>(std::lround(settings.seconds * settings.fps));
    bool written = true;
    Canvas canvas(settings.width, settings.height);
    for (int i = 0; i < frames && written; ++i) {
        canvas = backdrop;
        DrawFrame(canvas, static_cast<double>(i) / settings.fps, settings.seconds, index, sponge);
        const std::vector<std::uint8_t> rgba = canvas.ToRgba8();
        std::size_t off = 0;
        // A pipe may accept only part of a frame, so writing resumes at the offset reached.
        while (off < rgba.size()) {
            const ssize_t n = write(pipeFds[1], rgba.data() + off, rgba.size() - off);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                written = false;
                break;
            }
            off += static_cast<std::size_t>(n);
        }
    }
    // Closing the write end tells the encoder the input is over. It must precede the wait, or each
    // process would wait for the other.
    close(pipeFds[1]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The status reported is the raw wait value, so an exit code of 1 appears as 256.
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::filesystem::remove(temp, ec);
        error = fmt::format("'{}' failed making {} (status {})", settings.ffmpeg, file.string(), status);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = fmt::format("cannot move {} to {}: {}", temp, file.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace assets

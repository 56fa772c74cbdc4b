#include "platform/web/WebVideoBackend.h"

#include <emscripten.h>

#include <cmath>
#include <string>
#include <vector>

// The page keeps the open clips by number in Module.facadiaVideos: the element, a canvas to read
// its pictures from, what preparing came to, and how many pictures went to the game.
EM_JS(int, facadia_video_open, (const char* path), {
    const videos = Module.facadiaVideos || (Module.facadiaVideos = { next: 1, open: new Map() });
    const id = videos.next++;
    const clip = { state: 0, error: "", width: 0, height: 0, length: 0, element: null, canvas: null, url: null,
                   shown: -1, pictures: 0 };
    videos.open.set(id, clip);
    let bytes;
    try { bytes = FS.readFile(UTF8ToString(path)); }
    catch (e) { clip.state = 2; clip.error = "cannot read the clip"; return id; }
    clip.url = URL.createObjectURL(new Blob([bytes], { type: "video/mp4" }));
    const element = document.createElement("video");
    element.muted = true;
    element.playsInline = true;
    element.preload = "auto";
    element.onloadeddata = () => {
        clip.width = element.videoWidth; clip.height = element.videoHeight; clip.length = element.duration;
        clip.canvas = document.createElement("canvas");
        clip.canvas.width = clip.width; clip.canvas.height = clip.height;
        clip.state = 1;
    };
    element.onerror = () => { clip.state = 2; clip.error = "the browser cannot play the clip"; };
    element.src = clip.url;
    clip.element = element;
    return id;
});

EM_JS(int, facadia_video_status, (int id), { return Module.facadiaVideos.open.get(id).state; });
EM_JS(double, facadia_video_info, (int id, int what), {
    const clip = Module.facadiaVideos.open.get(id);
    return what === 0 ? clip.width : what === 1 ? clip.height : clip.length;
});

// Reads the element's picture into `rgba` when a seek has brought a new one (1; else 0), then
// starts seeking to `seconds` for a later call: a seek ends between frames, so the picture runs a
// frame or two behind the clock, as a decoder's would. Reading a picture costs the page's thread
// a copy out of the video and one into the game's texture, so no picture is read twice, and the
// seeks keep a thirtieth of a second apart (a clip's pictures are 1/24 to 1/30 s apart).
EM_JS(int, facadia_video_frame, (int id, double seconds, unsigned char* rgba), {
    const clip = Module.facadiaVideos.open.get(id);
    if (clip.state !== 1) return 0;
    const element = clip.element;
    let fresh = 0;
    if (!element.seeking && element.currentTime !== clip.shown) {
        const context = clip.canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(element, 0, 0, clip.width, clip.height);
        HEAPU8.set(context.getImageData(0, 0, clip.width, clip.height).data, rgba);
        clip.shown = element.currentTime;
        clip.pictures++;
        fresh = 1;
    }
    if (!element.seeking && Math.abs(element.currentTime - seconds) >= 1 / 30) element.currentTime = seconds;
    return fresh;
});

EM_JS(void, facadia_video_close, (int id), {
    const clip = Module.facadiaVideos.open.get(id);
    if (!clip) return;
    if (clip.element) { clip.element.removeAttribute("src"); clip.element.load(); }
    if (clip.url) URL.revokeObjectURL(clip.url);
    Module.facadiaVideos.open.delete(id);
});

namespace facadia::web {
namespace {

std::string PathOf(const std::string& url) {
    constexpr std::string_view kFile = "file://";
    return url.rfind(kFile, 0) == 0 ? url.substr(kFile.size()) : url;
}

class ElementStream final : public engine::VideoStream {
public:
    explicit ElementStream(const std::string& url) : _id(facadia_video_open(PathOf(url).c_str())) {}
    ~ElementStream() override { facadia_video_close(_id); }

    engine::VideoStreamStatus Status() override {
        switch (facadia_video_status(_id)) {
            case 1: return engine::VideoStreamStatus::Prepared;
            case 2: return engine::VideoStreamStatus::Failed;
            default: return engine::VideoStreamStatus::Preparing;
        }
    }
    std::string Error() const override { return "the browser could not open the clip"; }
    int Width() const override { return static_cast<int>(facadia_video_info(_id, 0)); }
    int Height() const override { return static_cast<int>(facadia_video_info(_id, 1)); }
    double Length() const override { return facadia_video_info(_id, 2); }
    void RenderFrame(double seconds, engine::Texture& target) override {
        const int w = Width(), h = Height();
        if (w <= 0 || h <= 0) return;
        _pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        if (facadia_video_frame(_id, seconds, _pixels.data())) target.SetPixels(w, h, _pixels);
    }

private:
    int _id;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace

std::unique_ptr<engine::VideoStream> WebVideoBackend::Open(const std::string& url) {
    return std::make_unique<ElementStream>(url);
}

}  // namespace facadia::web

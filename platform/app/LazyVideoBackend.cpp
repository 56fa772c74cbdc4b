/*
 * Puts off loading the video module until the first clip is opened, so a run that plays no video
 * never maps it. Open triggers the single load attempt and then passes requests to the backend the
 * module created. If that attempt fails, the reason is logged once as a warning and each Open
 * returns a stream that reports failure, so callers handle a missing module like a clip that
 * cannot play.
 */
#include "LazyVideoBackend.h"

#include "platform/video/VideoModuleAbi.h"

#include "engine/log/Log.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

namespace facadia::app {
namespace {

// A stream that fails at once, for every video while the module is unavailable.
class UnavailableStream final : public engine::VideoStream {
public:
    explicit UnavailableStream(std::string why) : _why(std::move(why)) {}
    // Failed from the first poll, so a caller need not wait for a stream that will never be ready.
    engine::VideoStreamStatus Status() override { return engine::VideoStreamStatus::Failed; }
    std::string Error() const override { return _why; }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    double Length() const override { return 0.0; }
    void RenderFrame(double, engine::Texture&) override {}

private:
    std::string _why;
};

// Gives an empty path when the link cannot be read, which Load reports instead of searching the
// current directory.
std::filesystem::path ExecutableDirectory() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

LazyVideoBackend::LazyVideoBackend(bool decode, std::filesystem::path directory)
    : _decode(decode), _directory(std::move(directory)) {}

// The module stays mapped to the end of the process: streams it made may outlive this backend.
LazyVideoBackend::~LazyVideoBackend() = default;

bool LazyVideoBackend::Load() {
    // Set before anything can fail, so a failed load is not tried again, or logged again, for each
    // clip.
    _tried = true;
    const std::filesystem::path dir = _directory.empty() ? ExecutableDirectory() : _directory;
    if (dir.empty()) {
        _why = "video unavailable: the executable's directory is unknown";
    } else {
        const std::filesystem::path file = dir / platform::kVideoModuleFile;
        // An absolute path: dlopen never searches the library path for it.
        void* module = ::dlopen(std::filesystem::absolute(file).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            _why = "video unavailable: " + std::string(error ? error : file.string());
        } else {
            using AbiFn = const char* (*)();
            using CreateFn = engine::VideoBackend* (*)(int);
            // Both functions must exist and the ABI text must match before create is called: the
            // object it returns is used through this build's VideoBackend class, whose layout has
            // to agree.
            auto abi = reinterpret_cast<AbiFn>(::dlsym(module, "facadia_video_module_abi"));
            auto create = reinterpret_cast<CreateFn>(::dlsym(module, "facadia_video_module_create"));
            if (!abi || !create || std::strcmp(abi(), platform::kVideoModuleAbi) != 0) {
                _why = "video unavailable: " + file.string() + " is not this build's video module";
                ::dlclose(module);
            } else {
                _backend.reset(create(_decode ? 1 : 0));
            }
        }
    }
    if (!_backend) engine::Log::Warning("{}", _why);
    return _backend != nullptr;
}

std::unique_ptr<engine::VideoStream> LazyVideoBackend::Open(const std::string& url) {
    if (!_tried) Load();
    if (!_backend) return std::make_unique<UnavailableStream>(_why);
    return _backend->Open(url);
}

}  // namespace facadia::app

// A video module left over from other sources: the entry points of ours, built against headers
// whose interface id is not this build's. The game must refuse it before creating anything.

#include <cstdlib>

extern "C" {

__attribute__((visibility("default"))) const char* facadia_video_module_abi() {
    return "facadia-video 0000000000000000000000000000000000000000000000000000000000000000 " __VERSION__;
}

__attribute__((visibility("default"))) void* facadia_video_module_create(int /*decode*/) { std::abort(); }

}

#include "engine/web/WebSystem.h"

namespace engine {

// The browser's network needs no library mapped.
void WebSystem::PreloadLibrary() {}

}  // namespace engine

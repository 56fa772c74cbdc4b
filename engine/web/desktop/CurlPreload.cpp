/*
 * Maps libcurl ahead of the first request on the desktop.
 */
#include "engine/web/WebSystem.h"

#include "engine/web/desktop/CurlLibrary.h"

namespace engine {

void WebSystem::PreloadLibrary() { CurlLibrary::Preload(); }

}  // namespace engine

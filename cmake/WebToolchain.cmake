# The browser build: Debian's emscripten (scripts/install-web-deps installs it), WebAssembly with
# native wasm exceptions (emcc ignores exceptions by default, so no catch would run), WebGL 2.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(FACADIA_WEB ON CACHE BOOL "Build the browser version" FORCE)
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

# Fails when a file of a layer includes a library that only a lower layer may use, even through a
# path the compiler would find anyway (<SDL2/SDL.h> sits in /usr/include).
#   cmake -DSOURCE_DIR=<repo> -P ScanIncludes.cmake
set(platform_only "SDL|GL/|GLES|glad|libav|libsw|EGL/|emscripten")
set(engine_only "curl/|sqlite3")
set(rules
  "engine|${platform_only}"
  "platform/gl|SDL"
  "sdk|${platform_only}|${engine_only}"
  "game|${platform_only}|${engine_only}")
set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts layer)
  list(JOIN parts "|" forbidden)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})")
    foreach(line IN LISTS lines)
      string(APPEND failures "${f}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that cross the layers:\n${failures}")
endif()
message(STATUS "layers clean")

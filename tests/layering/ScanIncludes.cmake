cmake_minimum_required(VERSION 3.25)
# Fails when a file includes what its layer or its module may not use.
#   cmake -DSOURCE_DIR=<repo> [-DPLANT=<file> -DPLANT_AS=<path in the repo>] -P ScanIncludes.cmake
# PLANT scans one more file as if it stood at PLANT_AS: the probes plant a forbidden include there
# and expect this scan to fail, as the compile-fail probes expect the compiler to.

# Layers: what a layer may not include, even through a path the compiler would find anyway
# (<SDL2/SDL.h> sits in /usr/include).
set(platform_only "SDL|GL/|GLES|glad|libav|libsw|EGL/|emscripten")
set(engine_only "curl/|sqlite3")
set(rules
  "engine|${platform_only}"
  "platform/gl|SDL"
  "sdk|${platform_only}|${engine_only}"
  "game|${platform_only}|${engine_only}")

# Modules: the folders of engine/ and of game/, lowest first. Each may include itself and the
# modules its rule names, and a rule names only modules above it in the list, so no two modules
# can reach each other. A new folder needs a rule here.
set(engine_modules
  "log|"
  "core|log"
  "json|log|core"
  "time|log|core"
  "routine|log|core|time"
  "scene|log|core|time|routine"
  "input|log|core|scene"
  "render|log|core|scene"
  "audio|log|core|time|scene"
  "tween|log|core|time|scene"
  "web|log|core|scene"
  "fx|log|core|time|scene|render"
  "ui|log|core|time|scene|input|render"
  "video|log|core|time|scene|render|ui"
  "draw|log|core|scene|render|fx|ui"
  "drive|log|core|scene|input|ui|draw"
  "app|log|core|scene|web"
  "prefs|log|core|scene|app"
  "resources|log|core|json|scene|render|audio|fx|ui")
set(game_modules
  "base|"
  "config|base"
  "services|base|config"
  "puzzle|base|config|services"
  "meta|base|config|services|puzzle"
  "app|base|config|services|puzzle|meta")

set(failures "")

# Every file of `dir`, with the planted one where it pretends to stand.
function(layer_files dir out)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  if(PLANT AND PLANT_AS MATCHES "^${dir}/")
    list(APPEND found "${PLANT}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The path a failure names: the planted file under the name it pretends to have.
function(shown_path file out)
  if(PLANT AND file STREQUAL PLANT)
    set(${out} "${PLANT_AS}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    set(${out} "${rel}" PARENT_SCOPE)
  endif()
endfunction()

foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts layer)
  list(JOIN parts "|" forbidden)
  layer_files(${layer} files)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})")
    shown_path(${f} shown)
    foreach(line IN LISTS lines)
      string(APPEND failures "${shown}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

foreach(layer engine game)
  set(seen "")
  foreach(rule IN LISTS ${layer}_modules)
    string(REPLACE "|" ";" parts "${rule}")
    list(POP_FRONT parts module)
    foreach(below IN LISTS parts)
      if(NOT below IN_LIST seen)
        string(APPEND failures "the rule of ${layer}/${module} names ${below}, which is not below it\n")
      endif()
    endforeach()
    list(APPEND seen ${module})
    set(allowed_${module} ${module} ${parts})
  endforeach()

  file(GLOB children LIST_DIRECTORIES true ${SOURCE_DIR}/${layer}/*)
  foreach(child IN LISTS children)
    get_filename_component(name ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT name IN_LIST seen)
      string(APPEND failures "${layer}/${name} has no rule in tests/layering/ScanIncludes.cmake\n")
    endif()
  endforeach()

  layer_files(${layer} files)
  foreach(f IN LISTS files)
    shown_path(${f} shown)
    if(NOT shown MATCHES "^${layer}/([a-z_]+)/")
      continue()
    endif()
    set(module ${CMAKE_MATCH_1})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${layer}/[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"${layer}/([a-z_]+)/" _ "${line}")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST allowed_${module})
        string(APPEND failures "${shown}: ${line} (${layer}/${module} may not include ${layer}/${target})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  # Printed as it stands (an error message would be wrapped), one failure a line.
  message(NOTICE "Includes that cross the layers or the modules:\n${failures}")
  message(FATAL_ERROR "the layers or the modules are crossed (see above)")
endif()
message(STATUS "layers and modules clean")

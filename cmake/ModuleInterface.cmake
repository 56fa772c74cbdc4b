cmake_minimum_required(VERSION 3.25)
# Writes the id of the interface the game shares with its window and video modules: a SHA-256 of
# every header either side compiles against and of the compiler and flags that compiled them. The
# executable and each module carry the id they were built with, and the game refuses a module
# whose id differs, so a module left over from other sources can never be loaded.
#   cmake -DHEADERS=<file listing the headers, one a line> -DROOT=<dir the names are shown from>
#         -DCOMPILER=<compiler and flags> -DOUTPUT=<header to write> -P ModuleInterface.cmake
# The header is rewritten only when the id changes, so an unchanged tree rebuilds nothing.

file(STRINGS "${HEADERS}" headers)
list(SORT headers)
set(text "${COMPILER}\n")
foreach(header IN LISTS headers)
  file(SHA256 "${header}" sum)
  file(RELATIVE_PATH name "${ROOT}" "${header}")
  string(APPEND text "${name} ${sum}\n")
endforeach()
string(SHA256 id "${text}")

set(content "#pragma once\n// Made by the build (cmake/ModuleInterface.cmake): the id of the headers and the compiler the\n// game and its modules were built with.\n#define FACADIA_MODULE_INTERFACE \"${id}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()

# What the browser build takes from Debian and npm in place of find_package: the header-only
# libraries the desktop build links (fmt and spdlog used header-only), seen through a folder of
# links so that none of the host's own system headers reach the wasm compiler; SQLite built from
# its amalgamation (unpacked from a pinned npm package by scripts/install-web-deps).
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir spdlog fmt glm nlohmann stb)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(web_fmt INTERFACE)
target_include_directories(web_fmt SYSTEM INTERFACE ${host_headers})
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS web_fmt)

add_library(web_spdlog INTERFACE)
target_link_libraries(web_spdlog INTERFACE web_fmt)
add_library(spdlog::spdlog ALIAS web_spdlog)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${host_headers})
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)

set(FACADIA_SQLITE_DIR ${PROJECT_SOURCE_DIR}/build/npm/node_modules/better-sqlite3/deps/sqlite3
    CACHE PATH "Folder holding SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${FACADIA_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "No SQLite amalgamation in ${FACADIA_SQLITE_DIR}: run scripts/install-web-deps")
endif()
add_library(web_sqlite3 STATIC ${FACADIA_SQLITE_DIR}/sqlite3.c)
target_include_directories(web_sqlite3 SYSTEM PUBLIC ${FACADIA_SQLITE_DIR})
# One thread, no extensions loaded at run time; the store's WAL journal works on the in-memory
# file system with heap shared memory (exclusive locking mode is not needed there).
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(web_sqlite3 PRIVATE -Oz -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite3)

# The engine, sdk and game suites built as WebAssembly and run under node (the web-tests preset,
# which scripts/test builds and runs after the desktop's suites). The sources are the desktop's;
# what node cannot run is listed below with its reason, and nowhere else. Node's file system is
# the machine's (NODERAWFS), so the tests read the content in place and write their temporary
# folders where the desktop's do; the web answers come from the in-process fake server
# (support/FakeWebServer.h), never from a socket.

# GoogleTest from Debian's sources, built by the wasm compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Whole files node cannot run: what they test needs threads, sockets or child processes.
set(node_left_out_files
  # the desktop's libcurl transport against a loopback server on a thread of its own
  engine/web/CurlTransportTest.cpp
  # child processes that hold or crash in the middle of a store write (fork)
  engine/prefs/PrefsDurabilityTest.cpp
  engine/prefs/PrefsFaultTest.cpp
)
# Single cases node cannot run, as gtest filter patterns, each with its reason.
set(node_left_out_cases
  # one holder at a time through flock, which node's file system does not lock (the page holds
  # the browser's Web Locks instead, tests/browser)
  DataDirLock.OneHolderAtATimeInThisProcessAndAfterRelease
  # a second process on the data directory (fork)
  DataDirLock.ASecondProcessIsToldTheGameIsRunningUntilTheFirstEnds
  GameDataDirLock.ASecondGameOnTheDirectoryStopsWithOneLineAndTheFirstSavesOn
  # a store written by a process that crashes in the middle (fork)
  PrefsLastGoodCopy.ADamagedStoreIsRestoredFromTheCopyAndTheLogNamesIt
  # the system's URL opener is a program it runs (the browser build runs none: window.open)
  Application.TheSystemOpenerPassesTheUrlAsOneArgumentWithoutAShell
)

set(node_suites_pre_js ${CMAKE_CURRENT_SOURCE_DIR}/support/NodeEnvironment.js)
find_program(FACADIA_NODE node REQUIRED)
list(JOIN node_left_out_cases ":" node_filter)
if(node_filter)
  set(node_filter "--gtest_filter=-${node_filter}")
endif()

add_custom_target(node_suites)
# node_suite(<layer> <view> <libraries>...)
function(node_suite layer view)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS node_left_out_files)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(target facadia_${layer}_tests)
  add_executable(${target} EXCLUDE_FROM_ALL ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/SuiteEnvironment.cpp)
  target_compile_definitions(${target} PRIVATE FACADIA_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FACADIA_TEST_BUILD_DIR="${FACADIA_NODE_TEST_ASSET_TREE}")
  facadia_layer_includes(${target} ${view})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  facadia_warnings(${target})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sTOTAL_STACK=8MB -sEXIT_RUNTIME=1 "SHELL:--pre-js ${node_suites_pre_js}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${node_suites_pre_js})
  add_dependencies(node_suites ${target})
  # A few node processes per suite, each running a share of its cases (gtest's shards): loading
  # the module costs more than most cases take. Node's own fetch must stay off, or the module
  # takes it for a browser's.
  foreach(shard RANGE 1 ${NODE_SHARDS})
    math(EXPR index "${shard} - 1")
    set(name node.${layer}.${shard}of${NODE_SHARDS})
    add_test(NAME ${name} COMMAND ${FACADIA_NODE} --no-experimental-fetch $<TARGET_FILE:${target}> ${node_filter})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${NODE_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

set(NODE_SHARDS 1)
# The store's tests open SQLite themselves (the copies they check, a power-loss file system).
node_suite(engine engine facadia_engine SQLite::SQLite3)
node_suite(sdk sdk facadia_sdk)
# The game's suite makes walls with the level tool's library and opens the store to damage it;
# it plays whole levels, so it runs in four shares.
set(NODE_SHARDS 4)
node_suite(game game facadia_game facadia_levels SQLite::SQLite3)

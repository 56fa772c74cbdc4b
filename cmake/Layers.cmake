# Layer views and project-wide warning settings.
#
# facadia_layer_view(<view> <layer>...) makes <build>/views/<view>/ hold one symbolic link per
# named layer folder. A layer's target puts only its own view on the include path, so
# `#include "game/..."` from the engine finds nothing and fails to compile.
function(facadia_layer_view view)
  set(dir ${CMAKE_BINARY_DIR}/views/${view})
  file(MAKE_DIRECTORY ${dir})
  foreach(layer IN LISTS ARGN)
    if(NOT EXISTS ${dir}/${layer})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${dir}/${layer} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(facadia_layer_includes target view)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/views/${view})
endfunction()

# Warnings are errors in the project's own code; third-party headers come in as system headers.
function(facadia_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
  if(FACADIA_WEB)
    # The browser's clang 14 has coroutines only as std::experimental (engine/routine/Coro.h),
    # and warns that they move to std in the next release.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
endfunction()

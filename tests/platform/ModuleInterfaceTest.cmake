cmake_minimum_required(VERSION 3.25)
# The modules' interface id (cmake/ModuleInterface.cmake): a module built from headers that differ
# in one byte, or by another compiler, gets another id and is refused; an unchanged tree keeps its
# header as it is, so nothing is rebuilt.
#   cmake -DSCRIPT=<cmake/ModuleInterface.cmake> -DWORK=<scratch dir> -P ModuleInterfaceTest.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src")
file(WRITE "${WORK}/src/World.h" "struct World { int frame; };\n")
file(WRITE "${WORK}/src/Run.h" "struct Run { double seconds; };\n")
file(WRITE "${WORK}/headers.txt" "${WORK}/src/World.h\n${WORK}/src/Run.h\n")

function(interface_id compiler out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DHEADERS=${WORK}/headers.txt -DROOT=${WORK}/src
                          -DCOMPILER=${compiler} -DOUTPUT=${WORK}/ModuleInterface.h -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the id script failed")
  endif()
  file(READ "${WORK}/ModuleInterface.h" header)
  string(REGEX MATCH "#define FACADIA_MODULE_INTERFACE \"([0-9a-f]+)\"" _ "${header}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no id in the header:\n${header}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

interface_id("GNU 12.2.0 Debug" first)
file(TIMESTAMP "${WORK}/ModuleInterface.h" written "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
interface_id("GNU 12.2.0 Debug" again)
file(TIMESTAMP "${WORK}/ModuleInterface.h" rewritten "%s")
if(NOT again STREQUAL first OR NOT rewritten STREQUAL written)
  message(FATAL_ERROR "the same headers changed the id or rewrote the header")
endif()

interface_id("GNU 12.2.0 Release" otherCompiler)
if(otherCompiler STREQUAL first)
  message(FATAL_ERROR "another build type kept the id")
endif()

file(WRITE "${WORK}/src/Run.h" "struct Run { float seconds; };\n")
interface_id("GNU 12.2.0 Debug" changed)
if(changed STREQUAL first)
  message(FATAL_ERROR "a changed header kept the id")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "ids: ${first} / ${otherCompiler} / ${changed}")

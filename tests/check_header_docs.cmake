# SPDX-License-Identifier: MIT
# Runs Doxygen over the public headers (the Doxyfile at SOURCE_DIR): every
# public name must carry its comment. Doxygen's note that it writes no
# output is dropped; everything else it says is shown.
execute_process(COMMAND ${DOXYGEN} Doxyfile WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "warning: No output formats selected![^\n]*\n?" "" err "${err}")
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the public headers are not fully documented:\n${out}${err}")
endif()
message(STATUS "every public name is documented")

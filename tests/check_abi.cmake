# SPDX-License-Identifier: MIT
# Compares the ABI of LIBRARY, read from its debug information, with the
# baseline BASELINE (abidiff): exported functions and variables and the
# layouts of every public record they reach. Any difference fails; the
# message says whether existing hosts break.
execute_process(
  COMMAND ${ABIDIFF} --fail-no-debug-info --headers-dir2 ${HEADERS} --drop-private-types ${BASELINE} ${LIBRARY}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
get_filename_component(baseline_name ${BASELINE} NAME)
set(refresh "scripts/abi-baseline writes abi/${baseline_name} anew; commit it with the change (docs/abi.md)")
if(rc EQUAL 0)
  return()
elseif(NOT rc MATCHES "^[0-9]+$" OR rc EQUAL 1 OR rc EQUAL 2 OR rc EQUAL 3)
  message(FATAL_ERROR "abidiff could not compare (${rc}):\n${out}\n${err}")
endif()
# abidiff flags a removal as incompatible (8) but a moved field only as a
# change (4): anything removed or changed breaks hosts, only additions not.
string(REGEX MATCHALL "[1-9][0-9]* (Removed|Changed)" breaking "${out}")
math(EXPR incompatible "${rc} & 8")
if(incompatible OR breaking OR out MATCHES "SONAME changed|architecture changed")
  message(FATAL_ERROR "the ABI changed in a way that breaks existing hosts: "
    "raise TEXTSUBS_VERSION_MAJOR (the SONAME), then ${refresh}\n${out}")
endif()
message(FATAL_ERROR "the ABI grew (existing hosts still work): raise TEXTSUBS_VERSION_MINOR, then ${refresh}\n${out}")

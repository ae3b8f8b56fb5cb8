# SPDX-License-Identifier: MIT
# Every symbol a shared library of ours calls must come from a library it
# names (DT_NEEDED), the platform's ZN... functions alone excepted: those
# are the host's. A missed one links silently (a shared library may leave
# symbols undefined) and fails a host that loads the library, or works by
# luck of what else the host links.
#
# textsubs_link_check(TARGET OBJECTS) links the objects of TARGET once more,
# with -z defs and the reference platform standing in for the host, into a
# library that is built and never installed: any other undefined symbol
# fails the build. The link line is TARGET's, so ld resolves the same names
# from the same libraries, and records each of those it uses as DT_NEEDED.
#
# clang's sanitizer and coverage runtimes are linked into the executable
# only, which leaves their symbols undefined in every shared library: there
# the check is left out.
set(textsubs_link_check_possible ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (TEXTSUBS_SANITIZE OR TEXTSUBS_SANITIZE_THREAD OR TEXTSUBS_BUILD_FUZZ))
  set(textsubs_link_check_possible OFF)
endif()

function(textsubs_link_check target objects)
  if(NOT textsubs_link_check_possible)
    return()
  endif()
  add_library(${target}_link_check SHARED $<TARGET_OBJECTS:${objects}>)
  # TARGET's libraries as they are when the build is generated.
  target_link_libraries(${target}_link_check PRIVATE "$<TARGET_PROPERTY:${target},LINK_LIBRARIES>" textsubs_platform)
  target_link_options(${target}_link_check PRIVATE LINKER:-z,defs)
endfunction()

# A library that needs nothing from its host links with -z defs itself.
function(textsubs_link_defs target)
  if(textsubs_link_check_possible)
    target_link_options(${target} PRIVATE LINKER:-z,defs)
  endif()
endfunction()

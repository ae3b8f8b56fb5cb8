# SPDX-License-Identifier: MIT
# Run by CTest (see CMakeLists.txt): install, check the installed tree, then
# build and run the consumer through the CMake package and through pkg-config.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_consumer_output what)
  if(NOT run_output MATCHES "3 entries\nfirst: Hello, world! \\(3 runs\\)\n")
    message(FATAL_ERROR "${what} printed:\n${run_output}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(expected
  ${LIBDIR}/libtextsubs.so ${LIBDIR}/libtextsubs.so.${SOVERSION}
  ${LIBDIR}/libtextsubs_platform.so ${LIBDIR}/libtextsubs_platform.so.${SOVERSION}
  include/textsubs/textsubs.h include/textsubs/textsubs_version.h include/textsubs/zn_status.h
  include/textsubs/textsubs.hpp include/textsubs/zn_platform.h include/textsubs/zn_platform_ref.h
  share/doc/textsubs/LICENSE
  ${LIBDIR}/cmake/textsubs/textsubsConfig.cmake ${LIBDIR}/cmake/textsubs/textsubsConfigVersion.cmake
  ${LIBDIR}/pkgconfig/textsubs.pc ${LIBDIR}/pkgconfig/textsubs-platform.pc)
if(WITH_TOOL)
  list(APPEND expected bin/textsubs-dump share/man/man1/textsubs-dump.1)
endif()
if(WITH_DRAW)
  list(APPEND expected ${LIBDIR}/libtextsubs_draw.so ${LIBDIR}/libtextsubs_draw.so.${SOVERSION}
    include/textsubs/textsubs_draw.h ${LIBDIR}/pkgconfig/textsubs-draw.pc ${LIBDIR}/cmake/textsubs/textsubsDrawTargets.cmake)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Hosts load the library by its versioned name.
run("objdump" ${OBJDUMP} -p ${prefix}/${LIBDIR}/libtextsubs.so)
if(NOT run_output MATCHES "SONAME +libtextsubs[.]so[.]${SOVERSION}\n")
  message(FATAL_ERROR "libtextsubs.so has no SONAME libtextsubs.so.${SOVERSION}")
endif()
# The test build of the platform and the internal archive stay out.
file(GLOB_RECURSE archives ${prefix}/*.a)
if(archives)
  message(FATAL_ERROR "static archives installed: ${archives}")
endif()

# 1. The CMake package.
run("consumer configure" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_C_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}"
    -DWITH_DRAW=${WITH_DRAW})
run("consumer build" ${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run("C consumer (CMake package)" ${WORK_DIR}/cmake-build/consumer_c ${SAMPLE})
expect_consumer_output("C consumer (CMake package)")
run("C++ consumer (CMake package)" ${WORK_DIR}/cmake-build/consumer_cpp ${SAMPLE})
expect_consumer_output("C++ consumer (CMake package)")
run("C++ consumer, own platform" ${WORK_DIR}/cmake-build/consumer_own_platform ${SAMPLE})
expect_consumer_output("C++ consumer, own platform")
run("objdump" ${OBJDUMP} -p ${WORK_DIR}/cmake-build/consumer_own_platform)
if(run_output MATCHES "NEEDED +libtextsubs_platform")
  message(FATAL_ERROR "the consumer with its own platform loads the reference platform")
endif()
if(WITH_DRAW)
  run("drawing consumer (CMake package)" ${WORK_DIR}/cmake-build/consumer_draw)
  if(NOT run_output STREQUAL "drawing context made and freed\n")
    message(FATAL_ERROR "the drawing consumer printed:\n${run_output}")
  endif()
endif()

# The installed examples build on their own against the package.
set(examples ${prefix}/share/doc/textsubs/examples)
if(WITH_EXAMPLES)
  run("examples configure" ${CMAKE_COMMAND} -S ${examples} -B ${WORK_DIR}/examples-build
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
      "-DCMAKE_C_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
  run("examples build" ${CMAKE_COMMAND} --build ${WORK_DIR}/examples-build)
  run("installed render_lines" ${WORK_DIR}/examples-build/render_lines srt ${examples}/samples/sample.srt)
  if(NOT run_output MATCHES "3 entries\n.*3 rendered\n")
    message(FATAL_ERROR "installed render_lines printed:\n${run_output}")
  endif()
endif()

# 2. pkg-config.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run("pkg-config" ${PKG_CONFIG} --cflags --libs textsubs textsubs-platform)
string(STRIP "${run_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
# The .pc files place the prefix relative to themselves.
# Its first include directory holds the headers themselves.
list(FILTER pc_flags INCLUDE REGEX "^-I")
list(GET pc_flags 0 pc_include)
string(REGEX REPLACE "^-I" "" pc_include "${pc_include}")
if(NOT EXISTS "${pc_include}/textsubs.h")
  message(FATAL_ERROR "pkg-config's include directory has no textsubs.h: ${pc_include}")
endif()
run("pkg-config" ${PKG_CONFIG} --cflags --libs textsubs textsubs-platform)
string(STRIP "${run_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
run("C consumer build (pkg-config)" ${C_COMPILER} -std=c99 ${extra} ${CONSUMER_DIR}/consumer.c ${pc_flags}
    -Wl,-rpath,${prefix}/${LIBDIR} -o ${WORK_DIR}/consumer_pc)
run("C consumer (pkg-config)" ${WORK_DIR}/consumer_pc ${SAMPLE})
expect_consumer_output("C consumer (pkg-config)")

# 3. The installed tool finds its libraries from where it is.
if(WITH_TOOL)
  run("installed textsubs-dump" ${prefix}/bin/textsubs-dump ${SAMPLE})
  if(NOT run_output MATCHES "sample.srt: srt, 3 entries")
    message(FATAL_ERROR "installed textsubs-dump printed:\n${run_output}")
  endif()
endif()

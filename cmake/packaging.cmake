# SPDX-License-Identifier: MIT
# Installation: the shared library with its SONAME, the public headers (the
# C API, the platform declarations a host implements, the reference
# platform's extras and the C++ layer), the reference platform, a CMake
# package (find_package(textsubs): textsubs::textsubs, textsubs::platform,
# and textsubs::draw with the drawing library) and pkg-config files
# (textsubs, textsubs-platform, and textsubs-draw with the drawing library).
include(CMakePackageConfigHelpers)

set(TEXTSUBS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/textsubs)

set_target_properties(textsubs_platform PROPERTIES EXPORT_NAME platform)
install(TARGETS textsubs textsubs_platform EXPORT textsubsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/textsubs/textsubs.hpp DESTINATION ${TEXTSUBS_INSTALL_INCLUDEDIR})
install(EXPORT textsubsTargets NAMESPACE textsubs:: DESTINATION ${TEXTSUBS_CMAKE_DIR})
# The drawing library is a component of its own (find_package(textsubs
# COMPONENTS draw): textsubs::draw), in a file of its own that comes with its
# development package; it names textsubs::textsubs, which it uses.
if(TARGET textsubs_draw)
  set_target_properties(textsubs_draw PROPERTIES EXPORT_NAME draw)
  install(EXPORT textsubsDrawTargets NAMESPACE textsubs:: DESTINATION ${TEXTSUBS_CMAKE_DIR})
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/textsubsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/textsubsConfig.cmake INSTALL_DESTINATION ${TEXTSUBS_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/textsubsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/textsubsConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/textsubsConfigVersion.cmake
  DESTINATION ${TEXTSUBS_CMAKE_DIR})

# The .pc files find the prefix from their own place, so that the tree
# works wherever it is installed (cmake --install --prefix DIR).
file(RELATIVE_PATH TEXTSUBS_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" TEXTSUBS_PC_TO_PREFIX "${TEXTSUBS_PC_TO_PREFIX}")
set(textsubs_pc_files textsubs textsubs-platform)
if(TARGET textsubs_draw)
  list(APPEND textsubs_pc_files textsubs-draw)
endif()
foreach(pc IN LISTS textsubs_pc_files)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# pkg-config files carry the licence in their License field (read by pkgconf
# 1.9 and later, ignored by older readers); a CMake package has no field for
# one, so the licence text goes to the package's documentation directory.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

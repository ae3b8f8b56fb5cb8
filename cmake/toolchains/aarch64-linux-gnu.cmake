# SPDX-License-Identifier: MIT
# Cross-building for arm64 boards with Debian's cross compilers
# (g++-aarch64-linux-gnu). Programs the build runs, such as the tests, go through
# qemu-aarch64 when it is there (Debian's qemu-user).
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TEXTSUBS_TARGET_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${TEXTSUBS_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TEXTSUBS_TARGET_TRIPLE}-g++)

# Libraries, headers and packages come from the target's tree only.
set(CMAKE_FIND_ROOT_PATH /usr/${TEXTSUBS_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TEXTSUBS_QEMU qemu-aarch64)
if(TEXTSUBS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TEXTSUBS_QEMU} -L /usr/${TEXTSUBS_TARGET_TRIPLE})
endif()

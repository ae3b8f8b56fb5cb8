# SPDX-License-Identifier: MIT
# Cross-building for armhf boards with Debian's cross compilers
# (g++-arm-linux-gnueabihf). Programs the build runs, such as the tests, go through
# qemu-arm when it is there (Debian's qemu-user).
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TEXTSUBS_TARGET_TRIPLE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER ${TEXTSUBS_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TEXTSUBS_TARGET_TRIPLE}-g++)

# Libraries, headers and packages come from the target's tree only.
set(CMAKE_FIND_ROOT_PATH /usr/${TEXTSUBS_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TEXTSUBS_QEMU qemu-arm)
if(TEXTSUBS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TEXTSUBS_QEMU} -L /usr/${TEXTSUBS_TARGET_TRIPLE})
endif()

# Cross-compiles for AArch64 Linux with Debian's aarch64-linux-gnu tools; CTest
# runs the built programs and tests through qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

include(${CMAKE_CURRENT_LIST_DIR}/../RequireTool.cmake)
demo_require_tool(demo_cxx aarch64-linux-gnu-g++ PACKAGE g++-aarch64-linux-gnu
  FOR "the aarch64 preset")
if(DEMO_TOOLCHAIN_CHECK)
  return() # the check alone, before project() (cmake/PresetTools.cmake)
endif()
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER "${demo_cxx}")

# Libraries, headers and packages come from the target's tree only, so nothing
# built for the build machine gets linked by mistake; tools run from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(DEMO_QEMU_AARCH64 qemu-aarch64)
if(DEMO_QEMU_AARCH64)
  # -L points the emulated dynamic loader at the target's C and C++ runtimes.
  set(CMAKE_CROSSCOMPILING_EMULATOR "${DEMO_QEMU_AARCH64};-L;/usr/aarch64-linux-gnu")
else()
  message(WARNING "qemu-aarch64 not found (Debian: qemu-user): the tests cannot run")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/host-headers.cmake)

# Included by the top CMakeLists.txt before project(): the build tool, the
# compiler and clang-tidy that a preset names must be on PATH, or the
# configure step stops with one message naming the Debian package, where
# project() would stop on messages that name none (and, after a toolchain
# file's own error, blame the build tool as well).
include(${CMAKE_CURRENT_LIST_DIR}/RequireTool.cmake)
if(CMAKE_GENERATOR MATCHES "^Ninja" AND NOT CMAKE_MAKE_PROGRAM)
  demo_require_tool(demo_ninja ninja-build ninja PACKAGE ninja-build FOR "the Ninja generator")
endif()
if(CMAKE_CXX_COMPILER MATCHES "^(clang\\+\\+|g\\+\\+)$")
  set(demo_compiler_package g++)
  if(CMAKE_CXX_COMPILER STREQUAL "clang++")
    set(demo_compiler_package clang)
  endif()
  demo_require_tool(demo_compiler ${CMAKE_CXX_COMPILER} PACKAGE ${demo_compiler_package}
    FOR "this build (CMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})")
endif()
if(CMAKE_CXX_CLANG_TIDY)
  list(GET CMAKE_CXX_CLANG_TIDY 0 demo_clang_tidy)
  demo_require_tool(demo_clang_tidy ${demo_clang_tidy} PACKAGE clang-tidy
    FOR "this build (CMAKE_CXX_CLANG_TIDY)")
endif()
# The project's toolchain files check their compilers first of all; run here
# with DEMO_TOOLCHAIN_CHECK, they make those checks alone and return.
get_filename_component(demo_toolchain_dir "${CMAKE_TOOLCHAIN_FILE}" DIRECTORY)
if(CMAKE_TOOLCHAIN_FILE AND demo_toolchain_dir STREQUAL "${CMAKE_CURRENT_LIST_DIR}/toolchains")
  set(DEMO_TOOLCHAIN_CHECK ON)
  include("${CMAKE_TOOLCHAIN_FILE}")
  unset(DEMO_TOOLCHAIN_CHECK)
endif()

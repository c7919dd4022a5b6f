# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 tools (posix thread
# model, static runtime); CTest runs the built .exe files under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model gives std::thread and std::mutex to test code.
include(${CMAKE_CURRENT_LIST_DIR}/../RequireTool.cmake)
demo_require_tool(demo_cxx x86_64-w64-mingw32-g++-posix PACKAGE g++-mingw-w64-x86-64-posix
  FOR "the mingw preset")
if(DEMO_TOOLCHAIN_CHECK)
  return() # the check alone, before project() (cmake/PresetTools.cmake)
endif()
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER "${demo_cxx}")
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# MinGW's own printf follows the C standard, so %llu and the other C99 length
# modifiers print right whatever the Windows C runtime underneath supports.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
# Static runtimes: the .exe files need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 keeps its loader off the PATH.
find_program(DEMO_WINE NAMES wine64 wine HINTS /usr/lib/wine /usr/lib64/wine)
if(DEMO_WINE)
  # The prefix lives in the build tree. It is made here, once, because its
  # first start takes seconds: longer than test discovery may take.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${DEMO_WINE};${CMAKE_BINARY_DIR}/wineprefix")
  get_property(demo_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
  if(NOT demo_in_try_compile AND NOT EXISTS "${CMAKE_BINARY_DIR}/wineprefix.ready")
    message(STATUS "Making the wine prefix ${CMAKE_BINARY_DIR}/wineprefix")
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} RESULT_VARIABLE demo_wine_status)
    if(NOT demo_wine_status EQUAL 0)
      message(WARNING "wine could not make its prefix (${demo_wine_status}); tests will fail")
    endif()
  endif()
else()
  message(WARNING "wine not found (Debian: wine64): the tests cannot run")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/host-headers.cmake)

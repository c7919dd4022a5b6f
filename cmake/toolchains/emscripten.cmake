# Emscripten's own toolchain file, found from the installed compiler: the
# emcc of an emsdk folder when EMSDK is set, else the emcc on PATH. The
# toolchain file sits beside emcc's real location (past any link to it), in
# cmake/Modules/Platform/, in Debian's package and in emsdk alike.
include(${CMAKE_CURRENT_LIST_DIR}/../RequireTool.cmake)
set(demo_emsdk_hints "")
if(DEFINED ENV{EMSDK})
  set(demo_emsdk_hints "$ENV{EMSDK}/upstream/emscripten")
endif()
demo_require_tool(demo_emcc emcc PACKAGE emscripten HINTS ${demo_emsdk_hints}
  FOR "the wasm preset" OTHERWISE "set EMSDK to an emsdk folder")
file(REAL_PATH "${demo_emcc}" demo_emcc)
get_filename_component(demo_emscripten_dir "${demo_emcc}" DIRECTORY)
set(demo_emscripten_toolchain "${demo_emscripten_dir}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${demo_emscripten_toolchain}")
  message(FATAL_ERROR "emcc (${demo_emcc}) has no toolchain file beside it: "
    "${demo_emscripten_toolchain} does not exist; install the Debian package emscripten "
    "or set EMSDK to an emsdk folder")
endif()
if(DEMO_TOOLCHAIN_CHECK)
  return() # the check alone, before project() (cmake/PresetTools.cmake)
endif()
include("${demo_emscripten_toolchain}")

# One interface target carries the project's warning set, so every target
# links it explicitly and no flag leaks into the global compile line.
# Warnings stop the build only where a preset sets
# CMAKE_COMPILE_WARNING_AS_ERROR (the developers' and CI presets), so a plain
# build with a newer compiler still builds and installs.
add_library(demo_warnings INTERFACE)
if(MSVC)
  target_compile_options(demo_warnings INTERFACE /W4)
else()
  target_compile_options(demo_warnings INTERFACE
    -Wall -Wextra -Wpedantic
    -Wconversion -Wsign-conversion -Wshadow -Wformat=2
    -Wcast-qual -Wnull-dereference -Wundef
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
endif()

# One interface target carries the project's warning set, so every target
# links it explicitly and no flag leaks into the global compile line.
add_library(demo_warnings INTERFACE)
if(MSVC)
  target_compile_options(demo_warnings INTERFACE /W4 /WX)
else()
  target_compile_options(demo_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Werror
    -Wconversion -Wsign-conversion -Wshadow -Wformat=2
    -Wcast-qual -Wold-style-cast -Wnull-dereference -Wundef)
endif()

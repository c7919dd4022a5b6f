# Prints the programs that programs.cmake declares, one a line, in its order:
#
#   cmake -P cmake/ListPrograms.cmake
#
# The file is read here by CMake, as the build reads it, with a
# demo_program() that only records the name; so every call the build makes
# is listed, however it is indented or wrapped, and nothing commented out.
cmake_minimum_required(VERSION 3.25)
function(demo_program name)
  set_property(GLOBAL APPEND PROPERTY DEMO_LISTED_PROGRAMS ${name})
endfunction()
include("${CMAKE_CURRENT_LIST_DIR}/../programs.cmake")
get_property(programs GLOBAL PROPERTY DEMO_LISTED_PROGRAMS)
if(NOT programs)
  message(FATAL_ERROR "no demo_program() call in ${CMAKE_CURRENT_LIST_DIR}/../programs.cmake")
endif()
list(JOIN programs "\n" lines)
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${lines}")

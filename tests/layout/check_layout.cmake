# Checks the source tree against the declared programs.
#
#   cmake -DROOT=<source root> -DDECLARED=<name,name...> -P check_layout.cmake
#
# A folder <Name>/ holding src/<Name>.cpp is a program and must be declared
# with demo_program(<Name>) in programs.cmake; a declared program
# must have its expected output and its README beside its sources.
string(REPLACE "," ";" DECLARED "${DECLARED}")
cmake_minimum_required(VERSION 3.25)
file(GLOB candidates RELATIVE "${ROOT}" "${ROOT}/*/src/*.cpp")
set(problems "")
foreach(path IN LISTS candidates)
  string(REGEX MATCH "^([^/]+)/src/([^/]+)\\.cpp$" _ "${path}")
  if(CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
    if(NOT CMAKE_MATCH_1 IN_LIST DECLARED)
      string(APPEND problems "  ${CMAKE_MATCH_1}/ holds a program that is not declared: "
                             "add demo_program(${CMAKE_MATCH_1}) to programs.cmake\n")
    endif()
  endif()
endforeach()
foreach(name IN LISTS DECLARED)
  foreach(part IN ITEMS "expected/${name}.txt" "README.md")
    if(NOT EXISTS "${ROOT}/${name}/${part}")
      string(APPEND problems "  ${name}/${part} is missing\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "the layout does not match the declared programs:\n${problems}")
endif()

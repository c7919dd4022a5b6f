# What every test needs, included before the programs are declared:
# GoogleTest, the output comparison, and the helpers that add unit tests and
# fuzz targets with their labels. Every test carries two labels, whose it is
# (a program's name, graph or explorer) and its area (output, unit, memcheck,
# faults, guide, fuzz, layout, scripts), so `ctest -L Brindlecot` or
# `ctest -L faults` runs just those.
if(CMAKE_CROSSCOMPILING)
  # The installed GoogleTest libraries are built for the build machine, so a
  # cross build compiles GoogleTest for its target from the shipped sources;
  # SYSTEM keeps its headers out of the project's warnings, as when installed.
  set(DEMO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  if(NOT EXISTS "${DEMO_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "the tests need GoogleTest's sources in ${DEMO_GTEST_SOURCE_DIR} "
      "(Debian package googletest); build without tests with -DBUILD_TESTING=OFF")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "")
  add_subdirectory(${DEMO_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "the tests need GoogleTest (Debian package libgtest-dev); "
      "build the programs alone with --preset release or -DBUILD_TESTING=OFF")
  endif()
endif()
find_package(Boost QUIET)
if(NOT Boost_FOUND)
  message(FATAL_ERROR "the tests need Boost.Graph (Debian package libboost-graph-dev); "
    "build the programs alone with --preset release or -DBUILD_TESTING=OFF")
endif()
include(GoogleTest)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_BINARY_DIR}/tests/support)

# demo_output_test(<program>): runs the program and compares its standard
# output with <program>/expected/<program>.txt, byte for byte.
function(demo_output_test program)
  set(crlf OFF)
  if(WIN32)
    set(crlf ON)
  endif()
  get_target_property(ticks ${program} DEMO_TICKS)
  add_test(NAME ${program}.output
    COMMAND ${CMAKE_COMMAND}
      "-DPROGRAM=$<TARGET_FILE:${program}>"
      "-DEXPECTED=${PROJECT_SOURCE_DIR}/${program}/expected/${program}.txt"
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -DCRLF=${crlf} -DTICKS=${ticks}
      -P ${PROJECT_SOURCE_DIR}/tests/golden/compare_output.cmake)
  set_tests_properties(${program}.output PROPERTIES LABELS "${program};output")
endfunction()

# demo_unit_test(<binary> <source>... LIBS <lib>... LABELS <label>... [PER_PROGRAM]):
# one GoogleTest binary whose every case carries all the labels. With
# PER_PROGRAM, a harness that tests several programs in one binary, a case
# whose name holds a declared program's name also carries that name.
function(demo_unit_test name)
  cmake_parse_arguments(arg "PER_PROGRAM" "" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} demo_test_support GTest::gtest_main
                                        demo_warnings)
  # Listing the tests under an emulator (qemu, wine) on a loaded machine can
  # take longer than the default five seconds.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_cases)
  # gtest_discover_tests passes PROPERTIES on unquoted, so a list of labels
  # would keep only its first; a file that CTest reads after discovery sets
  # them all.
  set(programs "")
  if(arg_PER_PROGRAM)
    get_property(programs GLOBAL PROPERTY DEMO_PROGRAMS)
  endif()
  set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${labels_file}"
    "foreach(t IN LISTS ${name}_cases)\n"
    "  set(labels \"${arg_LABELS}\")\n"
    "  foreach(p IN ITEMS ${programs})\n"
    "    if(t MATCHES \"(^|[^A-Za-z])\${p}($|[^A-Za-z])\")\n"
    "      list(APPEND labels \${p})\n"
    "    endif()\n"
    "  endforeach()\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"\${labels}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
endfunction()

# demo_fuzz_target(<name> <source> LIBS <lib>... [DEFINES <def>...]): one
# libFuzzer target, in the list that the fuzz stage runs with the corpus in
# tests/fuzz/corpus/<name>/. Needs the fuzz preset (clang, DEMO_FUZZ=ON).
function(demo_fuzz_target name source)
  if(NOT DEMO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(arg "" "" "LIBS;DEFINES" ${ARGN})
  add_executable(${name} ${source})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} demo_test_support demo_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY DEMO_FUZZ_TARGETS ${name})
endfunction()

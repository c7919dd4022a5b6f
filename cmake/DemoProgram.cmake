# demo_program(<Name> [TICKS] [LIBS <lib>...] [TEST_LIBS <lib>...])
#
# Declares one program from the conventions of its folder <Name>/:
#   src/<Name>.cpp, src/<Name>.h  the library <Name>_lib, when src/main.cpp exists;
#   src/main.cpp                  the executable <Name> (else src/<Name>.cpp alone);
#   tests/*.cpp                   the unit tests, one GoogleTest binary <Name>_test;
#   expected/<Name>.txt           the whole expected output.
# LIBS are linked into the program's library (or executable), TEST_LIBS into
# its unit tests as well. TICKS marks a program whose counter lines vary from
# run to run; output checks compare those lines by form. The declaration also
# installs the program and appends it to the global property DEMO_PROGRAMS,
# from which every harness and script takes the list of programs.
function(demo_program name)
  cmake_parse_arguments(arg "TICKS" "" "LIBS;TEST_LIBS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/${name}")
  if(NOT EXISTS "${dir}/src/${name}.cpp")
    message(FATAL_ERROR "demo_program(${name}): ${dir}/src/${name}.cpp does not exist")
  endif()

  if(EXISTS "${dir}/src/main.cpp")
    add_library(${name}_lib "${dir}/src/${name}.cpp" "${dir}/src/${name}.h")
    target_include_directories(${name}_lib PUBLIC "${dir}/src")
    target_link_libraries(${name}_lib PUBLIC ${arg_LIBS} PRIVATE demo_warnings)
    add_executable(${name} "${dir}/src/main.cpp")
    target_link_libraries(${name} PRIVATE ${name}_lib demo_warnings)
  else()
    add_executable(${name} "${dir}/src/${name}.cpp")
    target_link_libraries(${name} PRIVATE ${arg_LIBS} demo_warnings)
  endif()
  # Each program's executable sits in build/<preset>/<Name>/, as the scripts expect.
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${name}"
    DEMO_TICKS ${arg_TICKS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY DEMO_PROGRAMS ${name})

  if(NOT BUILD_TESTING)
    return()
  endif()
  demo_output_test(${name})
  file(GLOB tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
  if(tests)
    demo_unit_test(${name}_test ${tests}
      LIBS ${name}_lib ${arg_TEST_LIBS} LABELS ${name} unit)
    target_compile_definitions(${name}_test PRIVATE
      "EXPECTED_OUTPUT=\"${dir}/expected/${name}.txt\"")
  endif()
endfunction()

# Runs one program and compares its whole standard output, byte for byte,
# with an expected file, and its exit status with EXPECTED_STATUS.
#
#   cmake -DPROGRAM=<exe> -DEXPECTED=<file> [-DEXPECTED_STATUS=0]
#         [-DEMULATOR=<launcher;args>] [-DCRLF=ON] [-DTICKS=ON]
#         -P compare_output.cmake
#
# CRLF turns each "\r\n" of the output into "\n" before comparing, for a C
# runtime that writes text streams with CR LF line ends. TICKS accepts any
# digits on the "The time tick counter : " lines, provided the second count
# is not below the first and the third is their difference.
if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()
get_filename_component(name "${EXPECTED}" NAME)
set(actual "${CMAKE_CURRENT_BINARY_DIR}/${name}.actual")

execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
  OUTPUT_FILE "${actual}"
  RESULT_VARIABLE status)
if(NOT "${status}" STREQUAL "${EXPECTED_STATUS}")
  message(FATAL_ERROR "${PROGRAM} exited with ${status}, expected ${EXPECTED_STATUS}")
endif()

if(CRLF OR TICKS)
  file(READ "${actual}" text)
  if(CRLF)
    string(REPLACE "\r\n" "\n" text "${text}")
  endif()
  if(TICKS)
    set(prefix "The time tick counter : ")
    string(REGEX MATCHALL "${prefix}[0-9]+\n" lines "${text}")
    list(LENGTH lines n)
    if(NOT n EQUAL 3)
      message(FATAL_ERROR "expected 3 counter lines, found ${n}")
    endif()
    set(counts)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "${prefix}([0-9]+)\n" "\\1" count "${line}")
      list(APPEND counts "${count}")
    endforeach()
    list(GET counts 0 first)
    list(GET counts 1 second)
    list(GET counts 2 third)
    math(EXPR difference "${second} - ${first}")
    if(difference LESS 0 OR NOT "${difference}" STREQUAL "${third}")
      message(FATAL_ERROR "counters ${first}, ${second}, ${third}: "
                          "the third is not the non-negative second minus first")
    endif()
    string(REGEX REPLACE "${prefix}[0-9]+\n" "${prefix}<count>\n" text "${text}")
  endif()
  file(WRITE "${actual}" "${text}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${EXPECTED}"
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "output of ${PROGRAM} differs from ${EXPECTED}; it is in ${actual}")
endif()

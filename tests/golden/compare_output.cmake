# Runs one program and compares its whole standard output, byte for byte,
# with an expected file, and its exit status with EXPECTED_STATUS.
#
#   cmake -DPROGRAM=<exe> -DEXPECTED=<file> [-DEXPECTED_STATUS=0]
#         [-DARGS=<a\;b...>] [-DINPUT=<file>] [-DCHECK_ERROR=ON -DERROR=<text>]
#         [-DEMULATOR=<launcher;args>] [-DCRLF=ON] [-DTICKS=ON]
#         -P compare_output.cmake
#
# ARGS are the program's arguments and INPUT the file on its standard input
# (the nine programs take neither; the explorer takes both). An empty
# EXPECTED means the program must write nothing to standard output. With
# CHECK_ERROR its standard error must be exactly ERROR (empty by default);
# otherwise standard error is left to the test's log. CRLF turns each "\r\n"
# into "\n" before comparing, for a C runtime that writes text streams with
# CR LF line ends. TICKS accepts any digits on the "The time tick counter : "
# lines, provided the second count is above the first and the third is their
# difference.
include("${CMAKE_CURRENT_LIST_DIR}/counters.cmake")

if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()
if(EXPECTED)
  get_filename_component(name "${EXPECTED}" NAME)
else()
  get_filename_component(name "${PROGRAM}" NAME)
endif()
set(actual "${CMAKE_CURRENT_BINARY_DIR}/${name}.actual")
set(what "${PROGRAM} ${ARGS}")

set(stdin "")
if(INPUT)
  set(stdin INPUT_FILE "${INPUT}")
endif()
set(stderr "")
if(CHECK_ERROR)
  set(stderr ERROR_VARIABLE error_text)
endif()
# ARGS arrives with its separators escaped, so that it stays one -D value;
# the list of the command line is made here.
set(command ${EMULATOR} "${PROGRAM}" ${ARGS})
execute_process(COMMAND ${command} ${stdin} ${stderr}
  OUTPUT_FILE "${actual}"
  RESULT_VARIABLE status)
if(NOT "${status}" STREQUAL "${EXPECTED_STATUS}")
  message(FATAL_ERROR "${what} exited with ${status}, expected ${EXPECTED_STATUS}\n${error_text}")
endif()

file(READ "${actual}" text)
if(CRLF)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\r\n" "\n" error_text "${error_text}")
endif()
if(TICKS)
  check_counts_consistent("${text}" "output of ${what}")
  normalize_counters(text "output of ${what}")
endif()
file(WRITE "${actual}" "${text}")

if(CHECK_ERROR AND NOT "${error_text}" STREQUAL "${ERROR}")
  message(FATAL_ERROR "${what} wrote on standard error\n${error_text}expected\n${ERROR}")
endif()
if(NOT EXPECTED)
  if(NOT "${text}" STREQUAL "")
    message(FATAL_ERROR "${what} wrote on standard output, expected nothing:\n${text}")
  endif()
  return()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${EXPECTED}"
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "output of ${what} differs from ${EXPECTED}; it is in ${actual}")
endif()

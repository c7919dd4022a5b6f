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
# is above the first and the third is their difference.
include("${CMAKE_CURRENT_LIST_DIR}/counters.cmake")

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
    check_counts_consistent("${text}" "output of ${PROGRAM}")
    normalize_counters(text "output of ${PROGRAM}")
  endif()
  file(WRITE "${actual}" "${text}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${EXPECTED}"
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "output of ${PROGRAM} differs from ${EXPECTED}; it is in ${actual}")
endif()

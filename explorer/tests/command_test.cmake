# Runs explore once and checks all it wrote: its whole standard output
# against EXPECTED byte for byte, or, with MESSAGE, its standard error
# against "explore: MESSAGE" and nothing on standard output; and its status.
# With README_BLOCK the output must also be the README's block of that name,
# the lines between "<!-- trace: NAME -->" + "```text" and the next "```".
#
#   cmake -DPROGRAM=<exe> -DARGS=<a;b;...> [-DINPUT=<stdin file>]
#         [-DEXPECTED=<file>] [-DMESSAGE=<text>] [-DEXPECTED_STATUS=0]
#         [-DREADME_BLOCK=<name> -DREADME=<file>] [-DEMULATOR=<launcher>]
#         [-DCRLF=ON] -P command_test.cmake
#
# The output harness of the programs runs a program without arguments or
# input; the explorer needs both, so it has this one.
if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()
set(run ${EMULATOR} "${PROGRAM}" ${ARGS})
if(INPUT)
  execute_process(COMMAND ${run} INPUT_FILE "${INPUT}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${run}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
endif()
if(CRLF)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
endif()
if(NOT "${status}" STREQUAL "${EXPECTED_STATUS}")
  message(FATAL_ERROR "explore ${ARGS} exited with ${status}, expected ${EXPECTED_STATUS}\n${err}")
endif()

if(MESSAGE)
  if(NOT "${err}" STREQUAL "explore: ${MESSAGE}\n")
    message(FATAL_ERROR "explore ${ARGS} wrote on standard error\n${err}expected\nexplore: ${MESSAGE}")
  endif()
  if(NOT "${out}" STREQUAL "")
    message(FATAL_ERROR "explore ${ARGS} wrote on standard output after bad input:\n${out}")
  endif()
  return()
endif()

if(NOT "${err}" STREQUAL "")
  message(FATAL_ERROR "explore ${ARGS} wrote on standard error:\n${err}")
endif()
get_filename_component(name "${EXPECTED}" NAME)
set(actual "${CMAKE_CURRENT_BINARY_DIR}/${name}.actual")
file(WRITE "${actual}" "${out}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${EXPECTED}"
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "output of explore ${ARGS} differs from ${EXPECTED}; it is in ${actual}")
endif()

if(README_BLOCK)
  file(READ "${README}" readme)
  string(REPLACE "\r\n" "\n" readme "${readme}")
  set(begin "<!-- trace: ${README_BLOCK} -->\n```text\n")
  string(FIND "${readme}" "${begin}" from)
  if(from EQUAL -1)
    message(FATAL_ERROR "${README} has no line <!-- trace: ${README_BLOCK} --> before a ```text block")
  endif()
  string(LENGTH "${begin}" skip)
  math(EXPR from "${from} + ${skip}")
  string(SUBSTRING "${readme}" ${from} -1 rest)
  string(FIND "${rest}" "```\n" to)
  string(SUBSTRING "${rest}" 0 ${to} block)
  if(NOT "${block}" STREQUAL "${out}")
    message(FATAL_ERROR "the block ${README_BLOCK} in ${README} is not the output of explore ${ARGS}, "
      "which is in ${actual}")
  endif()
endif()

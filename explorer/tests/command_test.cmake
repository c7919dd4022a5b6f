# One run of explore through the programs' output harness, and with
# README_BLOCK a check that explorer/README.md shows that very output: the
# lines between "<!-- trace: NAME -->" + "```text" and the next "```" must be
# the expected file, which the harness has just held the run to.
#
#   cmake <the harness's options> [-DREADME_BLOCK=<name> -DREADME=<file>]
#         -P command_test.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../tests/golden/compare_output.cmake")

if(README_BLOCK)
  file(READ "${README}" readme)
  file(READ "${EXPECTED}" expected_text)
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
  if(NOT "${block}" STREQUAL "${expected_text}")
    message(FATAL_ERROR "the block ${README_BLOCK} in ${README} is not the output of "
      "explore ${ARGS}, which is in ${actual}")
  endif()
endif()

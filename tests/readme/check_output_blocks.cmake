# Runs one program and checks every output block the markdown pages show
# for it.
#
#   cmake -DPROGRAM=<exe> -DNAME=<program> -DSOURCE_DIR=<root>
#         -DPAGES=<page>,<page>... -DHOME=<page> [-DEMULATOR=<launcher;args>]
#         [-DTICKS=ON] -P check_output_blocks.cmake
#
# PAGES and HOME are relative to SOURCE_DIR; HOME is the program's own page.
# A block is a fenced block with info string "text" on the line right after
# a marker line:
#   <!-- output: NAME -->          the block is the whole output
#   <!-- output: NAME excerpt -->  the block is a run of consecutive lines
# Within one page, the excerpts of a program must appear in the output in
# the page's order, without overlapping; the first starts at the output's
# first line and the last ends at its last line. HOME needs at least one
# block.
#
# TICKS: the "The time tick counter : " lines vary from run to run, so they
# are compared by form (digits). A page's own three counts must still read
# as a real run: the third is the second minus the first.
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../golden/counters.cmake")

execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status)
if(NOT "${status}" STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
string(REPLACE "\r\n" "\n" actual "${actual}")
if(TICKS)
  normalize_counters(actual "output of ${NAME}")
endif()
# A leading newline lets every line, the first included, be found as
# "\n<line>"; so an excerpt can only match from the start of a line.
set(lines "\n${actual}")
string(LENGTH "${lines}" lines_length)

# check_page(<page>): checks the page's blocks of NAME and sets blocks to
# their number.
function(check_page page)
  file(READ "${SOURCE_DIR}/${page}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  set(rest "\n${text}\n")

  set(count 0)
  set(excerpts 0)
  set(cursor 0)         # excerpts may only match at or after this position of lines
  set(ends_at_end OFF)  # whether the latest excerpt ends at the output's last line
  while(TRUE)
    string(REGEX MATCH "\n<!-- output: ${NAME}( excerpt)? -->\n```text\n" marker "${rest}")
    if(marker STREQUAL "")
      break()
    endif()
    string(FIND "${rest}" "${marker}" at)
    string(LENGTH "${marker}" marker_length)
    math(EXPR start "${at} + ${marker_length}")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "\n${rest}" "\n```\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${page}: an output block of ${NAME} is not closed")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} block)
    set(raw "${block}")
    string(SUBSTRING "${rest}" ${end} -1 rest)
    math(EXPR count "${count} + 1")
    set(what "${page}, output block ${count} of ${NAME}")

    if(TICKS)
      normalize_counters(block "${what}")
      check_counts_consistent("${raw}" "${what}")
    endif()

    if(marker MATCHES " excerpt -->")
      math(EXPR excerpts "${excerpts} + 1")
      string(SUBSTRING "${lines}" ${cursor} -1 unseen)
      string(FIND "${unseen}" "\n${block}" found)
      if(block STREQUAL "" OR found EQUAL -1)
        message(FATAL_ERROR "${what}: these lines are not consecutive lines of the output "
                            "after the previous excerpt:\n${block}")
      endif()
      math(EXPR found "${cursor} + ${found}")
      if(excerpts EQUAL 1 AND NOT found EQUAL 0)
        message(FATAL_ERROR "${what}: the first excerpt must start at the first line of "
                            "the output, which is:\n${actual}")
      endif()
      string(LENGTH "${block}" block_length)
      math(EXPR cursor "${found} + ${block_length}")
      # The greedy first match keeps later excerpts possible; whether this
      # one can also end the output is asked of the output's tail.
      string(LENGTH "\n${block}" tail_length)
      math(EXPR tail_start "${lines_length} - ${tail_length}")
      set(ends_at_end OFF)
      if(tail_start GREATER_EQUAL found)
        string(SUBSTRING "${lines}" ${tail_start} -1 tail)
        if(tail STREQUAL "\n${block}")
          set(ends_at_end ON)
        endif()
      endif()
    elseif(NOT block STREQUAL actual)
      message(FATAL_ERROR "${what} differs from the program's output.\n"
                          "--- ${page}\n${block}--- ${NAME}\n${actual}---")
    endif()
  endwhile()

  if(excerpts GREATER 0 AND NOT ends_at_end)
    message(FATAL_ERROR "${page}: the last excerpt of ${NAME} must end at the output's "
                        "last line")
  endif()
  set(blocks ${count} PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${SOURCE_DIR}/${HOME}")
  message(FATAL_ERROR "${NAME} has no page ${HOME}")
endif()
string(REPLACE "," ";" pages "${PAGES}")
foreach(page IN LISTS pages)
  check_page("${page}")
  if(page STREQUAL HOME AND blocks EQUAL 0)
    message(FATAL_ERROR "${HOME} shows no output block of ${NAME}: expected a line "
                        "\"<!-- output: ${NAME} -->\" followed by a ```text block")
  endif()
endforeach()
if(NOT HOME IN_LIST pages)
  message(FATAL_ERROR "${HOME} is not among the pages the checks read")
endif()

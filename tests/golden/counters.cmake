# The three "The time tick counter : " lines of the timed conversion run,
# whose counts vary from run to run: checked by form and by arithmetic.
set(counter "The time tick counter : ")

# counter_values(<var> <text> <what>): the three counts of text, in order;
# fails unless there are exactly three counter lines.
function(counter_values var text what)
  string(REGEX MATCHALL "${counter}[0-9]+\n" lines "${text}")
  list(LENGTH lines n)
  if(NOT n EQUAL 3)
    message(FATAL_ERROR "${what}: expected 3 counter lines, found ${n}")
  endif()
  list(TRANSFORM lines REPLACE "${counter}([0-9]+)\n" "\\1")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# normalize_counters(<var> <what>): replaces the counts of the three counter
# lines with <count>.
function(normalize_counters var what)
  counter_values(counts "${${var}}" "${what}")
  string(REGEX REPLACE "${counter}[0-9]+\n" "${counter}<count>\n" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# check_counts_consistent(<text> <what>): the second count is above the
# first, since the interval spans ten lines of output and a free-running
# counter cannot stand still that long, and the third is their difference.
# CMake computes in signed 64 bits, ample for a cycle counter.
function(check_counts_consistent text what)
  counter_values(counts "${text}" "${what}")
  list(GET counts 0 first)
  list(GET counts 1 second)
  list(GET counts 2 third)
  math(EXPR difference "${second} - ${first}")
  if(difference LESS_EQUAL 0 OR NOT "${difference}" STREQUAL "${third}")
    message(FATAL_ERROR "${what}: counts ${first}, ${second}, ${third} cannot come from "
                        "one run (the second must be above the first, the third their "
                        "difference)")
  endif()
endfunction()

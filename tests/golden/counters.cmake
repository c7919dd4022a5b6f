# The three "The time tick counter : " lines of the timed conversion run,
# whose counts vary from run to run: checked by form and by arithmetic.
set(counter "The time tick counter : ")

# normalize_counters(<var> <what>): replaces the counts of the three counter
# lines with <count>; fails unless there are exactly three.
function(normalize_counters var what)
  string(REGEX MATCHALL "${counter}[0-9]+\n" lines "${${var}}")
  list(LENGTH lines n)
  if(NOT n EQUAL 3)
    message(FATAL_ERROR "${what}: expected 3 counter lines, found ${n}")
  endif()
  string(REGEX REPLACE "${counter}[0-9]+\n" "${counter}<count>\n" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# check_counts_consistent(<text> <what>): there are three counts, the
# second is not below the first, and the third is their difference. CMake
# computes in signed 64 bits, ample for a cycle counter.
function(check_counts_consistent text what)
  string(REGEX MATCHALL "${counter}[0-9]+" lines "${text}")
  list(LENGTH lines n)
  if(NOT n EQUAL 3)
    message(FATAL_ERROR "${what}: expected 3 counter lines, found ${n}")
  endif()
  set(counts)
  foreach(line IN LISTS lines)
    string(REPLACE "${counter}" "" count "${line}")
    list(APPEND counts "${count}")
  endforeach()
  list(GET counts 0 first)
  list(GET counts 1 second)
  list(GET counts 2 third)
  math(EXPR difference "${second} - ${first}")
  if(difference LESS 0 OR NOT "${difference}" STREQUAL "${third}")
    message(FATAL_ERROR "${what}: counts ${first}, ${second}, ${third} cannot come from "
                        "one run (the third must be the second minus the first)")
  endif()
endfunction()

# Runs one program under valgrind memcheck. Its output must still equal the expected file,
# memcheck must report no error (exit code 99 is reserved for that, distinct from 0 and 255),
# and the blocks allocated through main and not released by the end must be, in number and
# in bytes, the rows marked "kept" in the program's table of requests BLOCKS (no block at
# all when the program has no table). Records whose stack does not pass through main
# belong to the runtimes, not the program. Memcheck cannot tell the requests apart by
# number; the fault tests compare them one by one.
#
#   cmake -DVALGRIND=<valgrind> -DPROGRAM=<exe> -DEXPECTED=<file> -DTICKS=ON|OFF
#         -DBLOCKS=<Name.blocks> -DCOMPARE=<compare_output.cmake> [-DSTRIP_DEBUG=<objcopy>]
#         -P memcheck.cmake
# STRIP_DEBUG runs a copy of the program without its debug sections, for a valgrind that
# cannot read the compiler's debug information.
get_filename_component(name "${PROGRAM}" NAME)
set(log "${CMAKE_CURRENT_BINARY_DIR}/${name}.memcheck.log")
file(REMOVE "${log}")
if(STRIP_DEBUG)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/${name}.nodebug")
  execute_process(COMMAND "${STRIP_DEBUG}" --strip-debug "${PROGRAM}" "${copy}"
    RESULT_VARIABLE stripped)
  if(stripped)
    message(FATAL_ERROR "cannot copy ${PROGRAM} without its debug sections")
  endif()
  set(PROGRAM "${copy}")
endif()

set(memcheck "${VALGRIND}" --tool=memcheck --error-exitcode=99 --leak-check=full
    --show-leak-kinds=all --errors-for-leak-kinds=none --num-callers=50
    "--log-file=${log}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=${PROGRAM}" "-DEXPECTED=${EXPECTED}"
    "-DEMULATOR=${memcheck}" -DTICKS=${TICKS} -P "${COMPARE}"
  RESULT_VARIABLE compared)
if(NOT EXISTS "${log}")
  message(FATAL_ERROR "valgrind wrote no log for ${PROGRAM}")
endif()
file(READ "${log}" report)
if(compared)
  message(FATAL_ERROR "${name} under memcheck: output or status wrong (status 99 means "
                      "memcheck errors); the memcheck log follows\n${report}")
endif()

string(REGEX MATCH "ERROR SUMMARY: ([0-9,]+) errors" summary "${report}")
if(NOT summary)
  message(FATAL_ERROR "no error summary in ${log}")
endif()
string(REPLACE "," "" errors "${CMAKE_MATCH_1}")

# The kept rows of the table: "<request> <bytes> <lines> kept ...".
set(want_blocks 0)
set(want_bytes 0)
if(EXISTS "${BLOCKS}")
  file(STRINGS "${BLOCKS}" rows REGEX "^[0-9]+ [0-9]+ [0-9]+ kept ")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^[0-9]+ ([0-9]+) " row "${row}")
    math(EXPR want_blocks "${want_blocks} + 1")
    math(EXPR want_bytes "${want_bytes} + ${CMAKE_MATCH_1}")
  endforeach()
endif()

# A loss record: its heading line, then its stack, one frame a line. A block that holds
# the only pointers to others is headed "<all> (<direct> direct, <indirect> indirect)
# bytes"; the others have records of their own.
string(REGEX MATCHALL
  "[0-9,]+ (\\([0-9,]+ direct, [0-9,]+ indirect\\) )?bytes in [0-9,]+ blocks are [a-z ]+ in loss record [^\n]*\n(==[0-9]+==    [^\n]*\n)*"
  records "${report}")
set(kept 0)
set(kept_bytes 0)
set(foreign 0)
foreach(record IN LISTS records)
  string(REGEX MATCH "^([0-9,]+) (\\(([0-9,]+) direct, [0-9,]+ indirect\\) )?bytes in ([0-9,]+) blocks"
         heading "${record}")
  set(bytes "${CMAKE_MATCH_1}")
  if(CMAKE_MATCH_3)
    set(bytes "${CMAKE_MATCH_3}")
  endif()
  string(REPLACE "," "" bytes "${bytes}")
  string(REPLACE "," "" blocks "${CMAKE_MATCH_4}")
  if(record MATCHES ": main \\(")
    math(EXPR kept "${kept} + ${blocks}")
    math(EXPR kept_bytes "${kept_bytes} + ${bytes}")
  else()
    math(EXPR foreign "${foreign} + ${blocks}")
  endif()
endforeach()

message(STATUS "${name}: ${errors} memcheck errors, ${kept} blocks of ${kept_bytes} bytes "
               "kept by the program, ${foreign} blocks by the runtimes")
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "memcheck reported ${errors} errors\n${report}")
endif()
if(NOT kept EQUAL want_blocks OR NOT kept_bytes EQUAL want_bytes)
  message(FATAL_ERROR "${name} keeps ${kept} blocks of ${kept_bytes} bytes at exit; its "
                      "table ${BLOCKS} keeps ${want_blocks} blocks of ${want_bytes} bytes\n"
                      "${report}")
endif()

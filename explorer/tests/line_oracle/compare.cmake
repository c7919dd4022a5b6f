# One technique's line oracle: for the built-in data (case 0) and CASES
# generated inputs, runs the coverage copy (COVERED), has llvm-cov gcov
# (LLVM_COV) read what it counted, and has the traced copy (TRACED) run the
# same calls and compare its traces' counts with gcov's, line by line. Fails
# at the first case that differs, with the lines that do, or at once with
# MISSING when the build found no way to count with gcov.
if(NOT MISSING STREQUAL "")
  message(FATAL_ERROR "the line oracle cannot run: ${MISSING}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The .gcda files land in WORK, next to copies of the notes llvm-cov reads
# with them, so the techniques' tests run side by side.
set(data "")
foreach(note IN LISTS NOTES)
  file(COPY ${note} DESTINATION ${WORK})
  get_filename_component(name ${note} NAME_WE)
  list(APPEND data ${name}.gcda)
endforeach()
foreach(case RANGE 0 ${CASES})
  file(GLOB old ${WORK}/*.gcda)
  if(old)
    file(REMOVE ${old})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env GCOV_PREFIX=${WORK} GCOV_PREFIX_STRIP=1000
      ${COVERED} ${TECHNIQUE} ${case}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TECHNIQUE} case ${case}: the coverage copy exited with ${status}\n${error}")
  endif()
  execute_process(COMMAND ${LLVM_COV} gcov -t -b -o ${WORK} ${data}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_FILE ${WORK}/counts.gcov ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TECHNIQUE} case ${case}: ${LLVM_COV} gcov failed with ${status}\n${error}")
  endif()
  execute_process(COMMAND ${TRACED} ${TECHNIQUE} ${case} ${WORK}/counts.gcov
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the traces and gcov disagree (status ${status}):\n${error}")
  endif()
endforeach()
math(EXPR total "${CASES} + 1")
message(STATUS "${TECHNIQUE}: ${total} inputs, every line's count as gcov's")

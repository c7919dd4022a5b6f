# demo_require_tool(<var> <name>... PACKAGE <package> FOR <what>
#                   [HINTS <dir>...] [OTHERWISE <text>]):
# finds the first of the programs <name>... (in the HINTS folders, then on
# PATH) and sets <var> to its path; when there is none, stops the configure
# step with one message that names the Debian package providing it (and
# OTHERWISE, another way to provide it). Used before project() for the tools
# a preset names, and by the toolchain files.
function(demo_require_tool var)
  cmake_parse_arguments(arg "" "PACKAGE;FOR;OTHERWISE" "HINTS" ${ARGN})
  find_program(demo_tool NAMES ${arg_UNPARSED_ARGUMENTS} HINTS ${arg_HINTS} NO_CACHE)
  if(NOT demo_tool)
    list(JOIN arg_UNPARSED_ARGUMENTS " or " names)
    set(otherwise "")
    if(arg_OTHERWISE)
      set(otherwise ", or ${arg_OTHERWISE}")
    endif()
    message(FATAL_ERROR "${arg_FOR} needs ${names}, which is not on PATH: "
      "install the Debian package ${arg_PACKAGE}${otherwise}")
  endif()
  set(${var} "${demo_tool}" PARENT_SCOPE)
endfunction()

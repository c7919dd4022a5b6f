# Every copy of a program's source the explorer compiles, each once, as
# NAME|SOURCE|RENAMES|ROLE|LIBRARY: the copy's name, its source from the
# project root, the names changed on its compile line (comma-separated:
# the programs that share a name each keep their own, see src/programs.h),
# whether the explorer calls its functions (calls) or walks its main whole
# (main), and the library a build without line traces links in its place
# (none: that build compiles the copy too). A main that keeps its data
# until its process ends calls it through a kept_ function of the
# explorer's (src/programs.h), which the explorer releases after main
# returns. A copy's unit in the line
# traces is its place in this list, from 1. explorer/CMakeLists.txt builds
# them and the line oracle compiles the calls' sources the same way.
set(explorer_copies
  "lenient|Wendlecrest/src/Wendlecrest.cpp|decimal_convert=lenient_decimal_convert|calls|"
  "strict|Hestergrove/src/Hestergrove.cpp|decimal_convert=strict_decimal_convert,print_timetick_count=strict_print_timetick_count|calls|"
  "plain_path|Marrowfen/src/Marrowfen.cpp|print_path=plain_print_path,dijkstra=marrowfen_dijkstra|calls|"
  "arrow_path|Quillstep/src/Quillstep.cpp|print_path=arrow_print_path,dijkstra=quillstep_dijkstra,allocate_distance=kept_allocate_distance,allocate_set=kept_allocate_set,allocate_path=kept_allocate_path|calls|"
  "graph|shared/graph.cpp||calls|graph"
  "brindlecot|Brindlecot/src/Brindlecot.cpp||calls|Brindlecot_lib"
  "pellimore|Pellimore/src/Pellimore.cpp||calls|Pellimore_lib"
  "orrinvale|Orrinvale/src/Orrinvale.cpp|main=orrinvale_main|main|"
  "ketterby_main|Ketterby/src/main.cpp|main=ketterby_main|main|"
  "ketterby|Ketterby/src/Ketterby.cpp||main|"
  "fallowick|Fallowick/src/Fallowick.cpp|main=fallowick_main|main|"
  "lenient_main|Wendlecrest/src/main.cpp|main=wendlecrest_main,decimal_convert=lenient_decimal_convert|main|"
  "strict_main|Hestergrove/src/main.cpp|main=hestergrove_main,decimal_convert=strict_decimal_convert,print_timetick_count=strict_print_timetick_count|main|"
  "plain_path_main|Marrowfen/src/main.cpp|main=marrowfen_main,dijkstra=marrowfen_dijkstra,make_graph=kept_make_graph|main|"
  "arrow_path_main|Quillstep/src/main.cpp|main=quillstep_main,dijkstra=quillstep_dijkstra,make_graph=kept_make_graph|main|"
  "brindlecot_main|Brindlecot/src/main.cpp|main=brindlecot_main,insert_node=kept_insert_node|main|"
  "pellimore_main|Pellimore/src/main.cpp|main=pellimore_main|main|")

# Sets NAME, SOURCE, RENAMES (a list), ROLE and LIBRARY in the caller from
# one entry of explorer_copies.
macro(explorer_copy_fields entry)
  string(REPLACE "|" ";" explorer_fields "${entry}")
  list(GET explorer_fields 0 NAME)
  list(GET explorer_fields 1 SOURCE)
  list(GET explorer_fields 2 RENAMES)
  list(GET explorer_fields 3 ROLE)
  list(GET explorer_fields 4 LIBRARY)
  string(REPLACE "," ";" RENAMES "${RENAMES}")
endmacro()

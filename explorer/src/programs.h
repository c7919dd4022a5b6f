// The programs' functions that share a name with another program's, under
// names of their own. Each is compiled from its program's own source, with
// the name changed by a definition on the compile line (see
// explorer/CMakeLists.txt), so all of them link into one binary unchanged.
#ifndef EXPLORER_PROGRAMS_H
#define EXPLORER_PROGRAMS_H

#include <cstdint>

// Wendlecrest's and Hestergrove's headers, with the names their copies
// have here: lenient_decimal_convert (any character but '1' counts as a 0
// digit) and strict_decimal_convert (-1 for more than 32 characters or one
// other than '0' and '1'), with each program's data and line printer.
// Include this before either header.
#define decimal_convert lenient_decimal_convert
#include "Wendlecrest.h"
#undef decimal_convert
#define decimal_convert strict_decimal_convert
#define print_timetick_count strict_print_timetick_count
#include "Hestergrove.h"
#undef decimal_convert
#undef print_timetick_count

struct graph_node;
struct avl_node;

// Marrowfen's dijkstra: the whole run from source, which prints the path
// and returns the distances (the caller frees them).
std::uint32_t *marrowfen_dijkstra(const graph_node *graph, std::uint32_t count,
                                  std::uint32_t source);

// Marrowfen's print_path: the filled slots in visiting order.
void plain_print_path(const std::int32_t *path, std::uint32_t count);

// Quillstep's print_path: every slot, joined by arrows. count >= 1.
void arrow_print_path(const std::int32_t *path, std::uint32_t count);

// Quillstep's dijkstra: the run from node 0, traced step by step; returns
// the distances (the caller frees them).
std::uint32_t *quillstep_dijkstra(const graph_node *graph, std::uint32_t count);

// The mains of the programs walked whole, each under its program's name.
int orrinvale_main();
int ketterby_main();
int fallowick_main();
int wendlecrest_main();
int hestergrove_main();
int marrowfen_main();
int quillstep_main();
int brindlecot_main();
int pellimore_main();

// What Marrowfen's, Quillstep's and Brindlecot's mains (and Quillstep's
// dijkstra) call in place of make_graph, insert_node and the allocate_
// functions: each calls the program's own function and keeps what it
// made, which those programs leave for their process's end to release.
// The explorer's process goes on, so it releases them after main returns.
graph_node *kept_make_graph(const std::int32_t *matrix, std::uint32_t count);
avl_node *kept_insert_node(avl_node *node, std::int32_t key);
std::uint32_t *kept_allocate_distance(std::uint32_t count);
std::int32_t *kept_allocate_set(std::uint32_t count);
std::int32_t *kept_allocate_path(std::uint32_t count);

#endif

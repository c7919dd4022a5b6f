// The programs' output lines written into strings, byte for byte as their
// printf calls write them, so the explorer can show and keep them. The
// explorer's tests hold these to the programs' expected files.
#ifndef EXPLORER_LINES_H
#define EXPLORER_LINES_H

#include "graph.h"

#include <cstdint>
#include <string>

// print_graph's lines.
std::string graph_lines(const graph_node *graph, std::uint32_t count);

// print_distance's block; empty for a null array.
std::string distance_block(const std::uint32_t *distances, std::uint32_t count);

// Marrowfen's print_path: the filled slots in visiting order.
std::string plain_path_block(const std::int32_t *path, std::uint32_t count);

// Quillstep's print_path: every slot, joined by arrows. count >= 1.
std::string arrow_path_block(const std::int32_t *path, std::uint32_t count);

// Wendlecrest's line for text and its value.
std::string lenient_line(const std::string &text, std::int32_t value);

// Hestergrove's line for text and its value.
std::string strict_line(const std::string &text, std::int32_t value);

// Pellimore's line for value and its digits.
std::string binary_line(std::int32_t value, const std::string &digits);

// Pellimore's line for a value binary_convert gave no string for.
std::string binary_failure_line(std::int32_t value);

// print_node_inorder's two lines of a node, written by the caller's walk.
std::string arrival_line(std::int32_t key);
std::string height_line(std::int32_t key, std::int32_t height);

#endif

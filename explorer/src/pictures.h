// Mermaid pictures of the guide, generated from what the programs compute:
// a graph, its shortest-path tree, and the AVL tree after each insertion
// with the rotation that insertion made.
#ifndef EXPLORER_PICTURES_H
#define EXPLORER_PICTURES_H

#include "recorder.h"

#include <cstdint>
#include <string>
#include <vector>

// For each node, its parent in the shortest-path tree: the first node u in
// visiting order, visited before v, with dist[u] + w(u, v) == dist[v] over
// an edge u -> v. -1 for the source and for nodes that were not visited.
std::vector<std::int32_t> tree_parents(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order);

// The picture of the graph given by a weight matrix.
std::string graph_picture(const std::int32_t *weights, std::uint32_t count);

// The picture of the shortest-path tree: every node with its distance, tree
// edges thick, the graph's other edges dotted.
std::string shortest_path_tree_picture(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order);

// The AVL steps: per step a caption naming the rotation and a picture of
// the tree with every node's height.
std::string avl_steps_picture(const std::vector<AvlStep> &steps);

#endif

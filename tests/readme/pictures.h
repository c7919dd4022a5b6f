// The README's Mermaid pictures, generated from what the programs compute:
// the built-in graph, its shortest-path tree, and the AVL tree after each
// insertion with the rotation that insertion made, read off the shapes.
#ifndef README_PICTURES_H
#define README_PICTURES_H

#include "Brindlecot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A copy of an AVL tree's keys, heights and links that owns its nodes, so a
// step's tree survives the insertions after it.
struct Tree {
    std::int32_t key = 0;
    std::int32_t height = 0;
    std::unique_ptr<Tree> left;
    std::unique_ptr<Tree> right;
};
using TreePtr = std::unique_ptr<Tree>;

// Copies the subtree at node (null for an empty one).
TreePtr snapshot(const avl_node *node);

// Copies a Tree (null for an empty one).
TreePtr clone(const Tree *tree);

// Writes the shape as "root (left, right)", a leaf as its key alone and an
// empty subtree as "−". Heights are left out.
std::string shape(const Tree *tree);

enum class Rotation { none, single_left, single_right, double_left, double_right };

// The name of the Brindlecot function that performs the rotation.
const char *rotation_name(Rotation rotation);

// What one insertion did to the tree.
struct Rebalancing {
    bool duplicate = false; // the key was present: nothing changed
    Rotation rotation = Rotation::none;
    std::int32_t at = 0;     // key of the node the rotation was made at
    std::int32_t lifted = 0; // key of the node that took its place
    std::string error;       // set when no single rotation explains the shapes
};

// Finds the one rotation, at one node on the key's search path, that turns
// before with key added as a plain leaf into after. Sets error when none or
// more than one does.
Rebalancing rebalancing_from_shapes(const Tree *before, std::int32_t key, const Tree *after);

// The rotation the AVL rule asks for after adding key to before as a plain
// leaf: at the lowest node whose subtree heights then differ by 2, single
// when the key went down the same side twice, double otherwise.
Rebalancing rebalancing_by_rule(const Tree *before, std::int32_t key);

// One insertion of the run: the key, what it did, and the tree after it.
struct AvlStep {
    std::int32_t key = 0;
    Rebalancing rebalancing;
    TreePtr tree;
};

// Inserts keys one by one with Brindlecot's insert_node and records every
// step. The tree the function builds is released before it returns.
std::vector<AvlStep> avl_steps(const std::vector<std::int32_t> &keys);

// For each node, its parent in the shortest-path tree: the first node u in
// visiting order, visited before v, with dist[u] + w(u, v) == dist[v] over
// an edge u -> v. -1 for the source and for nodes that were not visited.
std::vector<std::int32_t> tree_parents(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order);

// The README text of the picture of the graph given by a weight matrix.
std::string graph_picture(const std::int32_t *weights, std::uint32_t count);

// The README text of the picture of the shortest-path tree: every node with
// its distance, tree edges thick, the graph's other edges dotted.
std::string shortest_path_tree_picture(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order);

// The README text of the AVL steps: per step a caption naming the rotation
// and a picture of the tree with every node's height.
std::string avl_steps_picture(const std::vector<AvlStep> &steps);

#endif

// AVL tree of integer keys, rebalanced by single and double rotations.
#ifndef BRINDLECOT_H
#define BRINDLECOT_H

#include <cstdint>

struct avl_node {
    std::int32_t key;
    std::int32_t height; // 0 for a leaf; an empty subtree counts as -1
    avl_node *left;      // smaller keys
    avl_node *right;     // larger keys
};

// The keys the program inserts, in order: every kind of rotation comes up,
// and 80 comes twice.
constexpr std::int32_t builtin_keys[] = {50, 60, 70, 90, 80, 80, 75, 73, 72, 78};

// Returns a new leaf, or null when the allocator fails.
avl_node *make_node(std::int32_t key);

// Lifts k2's left child above k2; returns the new subtree root.
avl_node *single_rotate_left(avl_node *k2);

// Lifts k2's right child above k2; returns the new subtree root.
avl_node *single_rotate_right(avl_node *k2);

// Left-right double rotation at k3; returns the new subtree root.
avl_node *double_rotate_left(avl_node *k3);

// Right-left double rotation at k3; returns the new subtree root.
avl_node *double_rotate_right(avl_node *k3);

// Inserts key below node and rebalances; returns the subtree's new root.
// A key already present changes nothing. When a node cannot be allocated
// the key is left out after a message. O(log n).
avl_node *insert_node(avl_node *node, std::int32_t key);

// Writes the subtree, each node on arrival and again with its height
// between its two subtrees. node must not be null.
void print_node_inorder(const avl_node *node);

// Writes the tree; writes nothing for an empty tree.
void print_tree(const avl_node *root);

#endif

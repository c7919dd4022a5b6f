// AVL insertion by the rotation rule alone, as an independent reference for the tree
// code: the nodes live in a vector and link by index, heights are worked out again from
// the children along the insertion path, and each insertion reports the rebalancing it
// made.
// Insertion is O(log n); comparing with a tree or printing is O(n).
//
// The rule: a new key goes down to an empty place as in any search tree (a key already
// present changes nothing). Then, from the new node up, the lowest node whose side that
// received the key is 2 higher than its other side is rotated: the single rotation when
// the key went the same way twice from it, the double rotation otherwise. The rotations
// carry the program's names: single_rotate_left lifts the left child, double_rotate_left
// the left child's right child, and the right ones mirror them.
#ifndef AVL_REFERENCE_H
#define AVL_REFERENCE_H

#include "Brindlecot.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct avl_reference {
    struct node {
        std::int32_t key;
        std::int32_t left;  // index of the left child, or -1
        std::int32_t right; // index of the right child, or -1
        std::int32_t height;
    };
    std::vector<node> nodes;
    std::int32_t root = -1;

    std::int32_t height(std::int32_t at) const
    {
        return at < 0 ? -1 : nodes[static_cast<std::size_t>(at)].height;
    }

    node &at(std::int32_t index)
    {
        return nodes[static_cast<std::size_t>(index)];
    }

    void refresh(std::int32_t index)
    {
        node &n = at(index);
        const std::int32_t l = height(n.left);
        const std::int32_t r = height(n.right);
        n.height = 1 + (l > r ? l : r);
    }

    // Lifts the child of top on the given side (true: left) over top; returns the child.
    std::int32_t lift(std::int32_t top, bool left_side)
    {
        const std::int32_t child = left_side ? at(top).left : at(top).right;
        if (left_side) {
            at(top).left = at(child).right;
            at(child).right = top;
        } else {
            at(top).right = at(child).left;
            at(child).left = top;
        }
        refresh(top);
        refresh(child);
        return child;
    }

    // Rotates at top, whose side first_left grew 2 higher, the key having gone
    // first_left and then then_left from it; returns the new root of the subtree and
    // names the rotation.
    std::int32_t rotate(std::int32_t top, bool first_left, bool then_left, std::string &name)
    {
        name = std::string(first_left == then_left ? "single" : "double") + "_rotate_" +
               (first_left ? "left" : "right") + " at " + std::to_string(at(top).key);
        if (first_left != then_left) {
            std::int32_t &child = first_left ? at(top).left : at(top).right;
            child = lift(child, then_left);
        }
        return lift(top, first_left);
    }

    // Inserts key; returns "none", "none: duplicate ignored" or "<rotation> at <key>".
    std::string insert(std::int32_t key)
    {
        // The path from the root: each node's index and whether the key went left.
        std::vector<std::pair<std::int32_t, bool>> path;
        for (std::int32_t i = root; i >= 0;) {
            const node &n = at(i);
            if (key == n.key)
                return "none: duplicate ignored";
            path.emplace_back(i, key < n.key);
            i = key < n.key ? n.left : n.right;
        }
        const auto added = static_cast<std::int32_t>(nodes.size());
        nodes.push_back({key, -1, -1, 0});
        std::int32_t below = added; // the root of the subtree just fixed
        std::string rebalancing = "none";
        for (std::size_t k = path.size(); k-- > 0;) {
            const std::int32_t i = path[k].first;
            const bool went_left = path[k].second;
            (went_left ? at(i).left : at(i).right) = below;
            refresh(i);
            below = i;
            const std::int32_t grown = height(went_left ? at(i).left : at(i).right);
            const std::int32_t other = height(went_left ? at(i).right : at(i).left);
            if (rebalancing == "none" && grown - other == 2) {
                // The grown side is at least 1 high, so its root is on the path too.
                below = rotate(i, went_left, path[k + 1].second, rebalancing);
            }
        }
        root = below;
        return rebalancing;
    }

    // Empty when the tree under root has this tree's keys, links and heights; otherwise
    // the first difference, with its place as 'L' and 'R' steps from the root.
    std::string differs(const avl_node *tree) const
    {
        return differs(tree, root, "root");
    }

    std::string differs(const avl_node *tree, std::int32_t index, const std::string &place) const
    {
        if (tree == nullptr && index < 0)
            return "";
        if (tree == nullptr)
            return place + ": no node, expected " +
                   std::to_string(nodes[static_cast<std::size_t>(index)].key);
        if (index < 0)
            return place + ": node " + std::to_string(tree->key) + ", expected none";
        const node &n = nodes[static_cast<std::size_t>(index)];
        if (tree->key != n.key || tree->height != n.height)
            return place + ": node " + std::to_string(tree->key) + " of height " +
                   std::to_string(tree->height) + ", expected " + std::to_string(n.key) +
                   " of height " + std::to_string(n.height);
        const std::string left = differs(tree->left, n.left, place + "L");
        return !left.empty() ? left : differs(tree->right, n.right, place + "R");
    }

    // The lines print_tree writes for this tree.
    std::string printed() const
    {
        std::string text;
        print(root, text);
        return text;
    }

    void print(std::int32_t index, std::string &text) const
    {
        if (index < 0)
            return;
        const node &n = nodes[static_cast<std::size_t>(index)];
        char line[64];
        std::snprintf(line, sizeof line, "Current Node : %d\n", static_cast<int>(n.key));
        text += line;
        print(n.left, text);
        std::snprintf(line, sizeof line, "Current Root : %d, Height : %d\n",
                      static_cast<int>(n.key), static_cast<int>(n.height));
        text += line;
        print(n.right, text);
    }
};

#endif

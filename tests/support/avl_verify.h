// Test-side helpers for AVL trees: a self-check of order, heights, balance and
// node count, a one-line rendering of a tree's shape, its in-order keys, a
// snapshot of every node's address and fields, and release of every node.
// Each is O(n) with recursion as deep as the tree.
#ifndef AVL_VERIFY_H
#define AVL_VERIFY_H

#include "Brindlecot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// What avl_check found: failure is empty when the tree is sound.
struct avl_report {
    std::string failure; // first fault met, with the path to its node
    std::size_t count;   // nodes visited before any fault
};

namespace avl_verify_detail
{

// No AVL tree of 32-bit keys is anywhere near this deep; a deeper walk means
// the links are broken, so it stops rather than overflowing the stack.
constexpr std::int32_t max_depth = 100;

// The state of one check: the path from the root to the current node as 'L'
// and 'R' steps, and the report that receives the first fault.
struct walker {
    avl_report &report;
    bool failed;
    std::int32_t depth;
    char path[max_depth + 1];

    // Records the fault at node, named with its path, e.g. "node 75 at rootRL".
    void fail(const avl_node *at, const std::string &what)
    {
        failed = true;
        report.failure = "node " + std::to_string(at->key) + " at root" +
                         std::string(path, static_cast<std::size_t>(depth)) + ": " + what;
    }

    // Checks the subtree at node, whose keys must lie strictly between lo and
    // hi; returns its height (-1 when empty). Stops at the first fault, so a
    // link back to an ancestor is caught by the bounds before it can loop.
    std::int32_t walk(const avl_node *node, std::int64_t lo, std::int64_t hi)
    {
        if (node == nullptr)
            return -1;
        if (node->key <= lo || node->key >= hi) {
            fail(node, "key out of order, must lie strictly between " + std::to_string(lo) +
                           " and " + std::to_string(hi));
            return 0;
        }
        if (depth == max_depth) {
            fail(node, "deeper than " + std::to_string(max_depth));
            return 0;
        }
        report.count++;
        path[depth++] = 'L';
        const std::int32_t hl = walk(node->left, lo, node->key);
        path[depth - 1] = 'R';
        const std::int32_t hr = failed ? 0 : walk(node->right, node->key, hi);
        depth--;
        if (failed)
            return 0;
        const std::int32_t expected = (hl > hr ? hl : hr) + 1;
        if (node->height != expected) {
            fail(node, "height " + std::to_string(node->height) + ", expected " +
                           std::to_string(expected) + " (left " + std::to_string(hl) + ", right " +
                           std::to_string(hr) + ")");
            return 0;
        }
        if (hl - hr > 1 || hr - hl > 1) {
            fail(node, "out of balance, left height " + std::to_string(hl) + ", right height " +
                           std::to_string(hr));
            return 0;
        }
        return expected;
    }
};

} // namespace avl_verify_detail

// Checks strict in-order key order, every height = 1 + the greater child
// height (-1 for an empty child) and |left - right| <= 1 at every node; counts
// the nodes. The path in a failure reads from the root, e.g. "at rootLR".
inline avl_report avl_check(const avl_node *root)
{
    avl_report report{std::string(), 0};
    avl_verify_detail::walker w{report, false, 0, {}};
    w.walk(root, std::int64_t{INT32_MIN} - 1, std::int64_t{INT32_MAX} + 1);
    return report;
}

// avl_check plus the node count; returns an empty string for a sound tree of
// expected_count nodes, otherwise what is wrong.
inline std::string avl_verify(const avl_node *root, std::size_t expected_count)
{
    avl_report report = avl_check(root);
    if (report.failure.empty() && report.count != expected_count)
        report.failure =
            std::to_string(report.count) + " nodes, expected " + std::to_string(expected_count);
    return report.failure;
}

// Writes the tree as root (left, right), "-" for an empty subtree and a leaf
// as its key alone; with heights each key reads "key:height", e.g.
// "60:1 (50:0, 70:0)". An empty tree is "-".
inline std::string avl_shape(const avl_node *node, bool heights = true)
{
    if (node == nullptr)
        return "-";
    std::string text = std::to_string(node->key);
    if (heights)
        text += ":" + std::to_string(node->height);
    if (node->left != nullptr || node->right != nullptr)
        text +=
            " (" + avl_shape(node->left, heights) + ", " + avl_shape(node->right, heights) + ")";
    return text;
}

// Appends the keys of the subtree in order to keys.
inline void avl_inorder(const avl_node *node, std::vector<std::int32_t> &keys)
{
    if (node == nullptr)
        return;
    avl_inorder(node->left, keys);
    keys.push_back(node->key);
    avl_inorder(node->right, keys);
}

// One node's address and its fields as they were when taken.
struct node_image {
    const avl_node *at;
    avl_node fields;
};

inline bool operator==(const node_image &a, const node_image &b)
{
    return a.at == b.at && a.fields.key == b.fields.key && a.fields.height == b.fields.height &&
           a.fields.left == b.fields.left && a.fields.right == b.fields.right;
}

inline void PrintTo(const node_image &image, std::ostream *out)
{
    *out << image.fields.key << ":" << image.fields.height << "@" << image.at;
}

// Appends every node of the subtree in preorder, so that two snapshots are
// equal only when no node, link or height changed.
inline void avl_snapshot(const avl_node *node, std::vector<node_image> &out)
{
    if (node == nullptr)
        return;
    out.push_back(node_image{node, *node});
    avl_snapshot(node->left, out);
    avl_snapshot(node->right, out);
}

inline std::vector<node_image> avl_snapshot(const avl_node *root)
{
    std::vector<node_image> out;
    avl_snapshot(root, out);
    return out;
}

// Releases every node of a tree whose nodes came from make_node; returns how
// many it released.
inline std::size_t avl_free(avl_node *node)
{
    if (node == nullptr)
        return 0;
    const std::size_t count = 1 + avl_free(node->left) + avl_free(node->right);
    std::free(node);
    return count;
}

// Owns a tree for one scope, so that a failed assertion still releases it.
struct owned_tree {
    avl_node *root;
    explicit owned_tree(avl_node *r) : root(r)
    {
    }
    owned_tree(const owned_tree &) = delete;
    owned_tree &operator=(const owned_tree &) = delete;
    ~owned_tree()
    {
        avl_free(root);
    }
};

#endif

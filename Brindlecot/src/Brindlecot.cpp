// AVL insertion with the four rotations. Rotations are named by the child
// they lift: single_rotate_left lifts the left child (a right rotation in
// many texts). Rotations are O(1), insertion O(log n), printing O(n).
#include "Brindlecot.h"

#include <cstdio>
#include <cstdlib>

static std::int32_t MAX(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}

static std::int32_t HEIGHT(const avl_node *node)
{
    return node == nullptr ? -1 : node->height;
}

avl_node *make_node(std::int32_t key)
{
    auto *node = static_cast<avl_node *>(std::malloc(sizeof(avl_node)));
    if (node == nullptr)
        return nullptr;
    node->key = key;
    node->height = 0;
    node->left = nullptr;
    node->right = nullptr;
    return node;
}

avl_node *single_rotate_left(avl_node *k2)
{
    avl_node *k1 = k2->left;
    // Never null: insert_node rotates only towards a side two levels higher
    // than the other, which the static analyzer cannot infer from the heights.
    k2->left = k1->right; // NOLINT(clang-analyzer-core.NullDereference)
    k1->right = k2;
    k2->height = MAX(HEIGHT(k2->left), HEIGHT(k2->right)) + 1;
    k1->height = MAX(HEIGHT(k1->left), k2->height) + 1;
    return k1;
}

avl_node *single_rotate_right(avl_node *k2)
{
    avl_node *k1 = k2->right;
    k2->right = k1->left; // NOLINT(clang-analyzer-core.NullDereference): as above
    k1->left = k2;
    k2->height = MAX(HEIGHT(k2->right), HEIGHT(k2->left)) + 1;
    k1->height = MAX(HEIGHT(k1->right), k2->height) + 1;
    return k1;
}

avl_node *double_rotate_left(avl_node *k3)
{
    k3->left = single_rotate_right(k3->left);
    return single_rotate_left(k3);
}

avl_node *double_rotate_right(avl_node *k3)
{
    k3->right = single_rotate_left(k3->right);
    return single_rotate_right(k3);
}

avl_node *insert_node(avl_node *node, std::int32_t key)
{
    if (node == nullptr) {
        avl_node *leaf = make_node(key);
        if (leaf == nullptr)
            std::printf("Cannot create node!!!\n");
        return leaf;
    }
    if (key < node->key) {
        node->left = insert_node(node->left, key);
        if (HEIGHT(node->left) - HEIGHT(node->right) == 2)
            node = key < node->left->key ? single_rotate_left(node) : double_rotate_left(node);
    } else if (key > node->key) {
        node->right = insert_node(node->right, key);
        if (HEIGHT(node->right) - HEIGHT(node->left) == 2)
            node = key > node->right->key ? single_rotate_right(node) : double_rotate_right(node);
    } else {
        return node; // already present
    }
    node->height = MAX(HEIGHT(node->left), HEIGHT(node->right)) + 1;
    return node;
}

void print_node_inorder(const avl_node *node)
{
    std::printf("Current Node : %d\n", static_cast<int>(node->key));
    if (node->left != nullptr)
        print_node_inorder(node->left);
    std::printf("Current Root : %d, Height : %d\n", static_cast<int>(node->key),
                static_cast<int>(node->height));
    if (node->right != nullptr)
        print_node_inorder(node->right);
}

void print_tree(const avl_node *root)
{
    if (root != nullptr)
        print_node_inorder(root);
}

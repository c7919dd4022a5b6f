// An AVL tree built from ten fixed keys, printed with every node's height.
#include "Brindlecot.h"

#include <cstdio>
#include <cstring>

int main()
{
    std::int32_t keys[sizeof builtin_keys / sizeof builtin_keys[0]];
    std::memcpy(keys, builtin_keys, sizeof keys);
    const std::uint32_t count = sizeof keys / sizeof keys[0];
    avl_node *root = nullptr;

    std::printf("Corvelline\n");
    for (std::uint32_t i = 0; i < count; i++)
        root = insert_node(root, keys[i]);
    print_tree(root);
    return 0; // the tree lives until the process ends
}

// Fuzzes AVL insertion: the first byte picks the key width (1, 2 or 4 bytes,
// signed, little endian), the rest is the key sequence. After every insertion
// the tree must pass the verifier and hold exactly the keys of a std::set;
// inserting a key already present must leave every node as it was.
#include "Brindlecot.h"
#include "avl_verify.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Reads a signed key of width bytes at data.
std::int32_t read_key(const std::uint8_t *data, std::size_t width)
{
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < width; k++)
        bits |= std::uint32_t{data[k]} << (8 * k);
    if (width == 1)
        return static_cast<std::int8_t>(bits);
    if (width == 2)
        return static_cast<std::int16_t>(bits);
    return static_cast<std::int32_t>(bits);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::size_t widths[4] = {1, 2, 4, 4};
    const std::size_t width = widths[data[0] & 3];

    avl_node *root = nullptr;
    std::set<std::int32_t> keys;
    std::vector<node_image> before;
    std::vector<node_image> after;
    for (std::size_t at = 1; at + width <= size; at += width) {
        const std::int32_t key = read_key(data + at, width);
        const bool present = keys.count(key) != 0;
        if (present) {
            before.clear();
            avl_snapshot(root, before);
        }
        avl_node *const old_root = root;
        root = insert_node(root, key);
        keys.insert(key);

        if (present) {
            after.clear();
            avl_snapshot(root, after);
            FUZZ_CHECK(root == old_root && before == after, "inserting %d again changed the tree",
                       static_cast<int>(key));
            continue;
        }
        const std::string fault = avl_verify(root, keys.size());
        FUZZ_CHECK(fault.empty(), "after inserting %d: %s", static_cast<int>(key), fault.c_str());
        std::vector<std::int32_t> inorder;
        avl_inorder(root, inorder);
        FUZZ_CHECK(std::vector<std::int32_t>(keys.begin(), keys.end()) == inorder,
                   "after inserting %d the keys differ from the set", static_cast<int>(key));
    }
    print_tree(root); // walks every node once more, into the null device
    avl_free(root);
    return 0;
}

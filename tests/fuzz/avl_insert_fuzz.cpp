// Fuzzes AVL insertion: the first byte picks the key width (1, 2 or 4 bytes,
// signed, little endian), the rest is the key sequence. After every insertion
// the tree must equal, node for node with its heights, the tree of the
// reference of the rotation rule; inserting a key already present must leave
// every node as it was; and the printed tree must be the reference's.
#include "Brindlecot.h"
#include "avl_reference.h"
#include "avl_verify.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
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
    capture_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::size_t widths[4] = {1, 2, 4, 4};
    const std::size_t width = widths[data[0] & 3];

    avl_node *root = nullptr;
    avl_reference reference;
    rewind_stdout();
    for (std::size_t at = 1; at + width <= size; at += width) {
        const std::int32_t key = read_key(data + at, width);
        const std::string rebalancing = reference.insert(key);
        const bool present = rebalancing == "none: duplicate ignored";
        const std::vector<node_image> before =
            present ? avl_snapshot(root) : std::vector<node_image>();
        avl_node *const old_root = root;
        root = insert_node(root, key);

        if (present) {
            FUZZ_CHECK(root == old_root && avl_snapshot(root) == before,
                       "inserting %d again changed the tree", static_cast<int>(key));
            continue;
        }
        const std::string fault = reference.differs(root);
        FUZZ_CHECK(fault.empty(), "after inserting %d (reference: %s): %s", static_cast<int>(key),
                   rebalancing.c_str(), fault.c_str());
    }
    print_tree(root); // after insertions that print nothing
    check_same_text(read_stdout(), reference.printed(), "print_tree");
    avl_free(root);
    return 0;
}

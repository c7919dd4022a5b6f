// Unit tests of the AVL tree: the rebalancing of the built-in key sequence,
// each rotation on small trees, insertion against the reference of the
// rotation rule, and printing.
#include "Brindlecot.h"
#include "avl_reference.h"
#include "avl_verify.h"
#include "rebalancing_table.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

// Builds a tree from the "key:height (left, right)" form avl_shape writes,
// heights taken as written and not checked; returns null on a syntax error
// (after a test failure) and for "-".
struct shape_parser {
    const std::string &text;
    std::size_t at;

    // Moves past token only when the whole of it stands at the current offset. On a mismatch at
    // stays put, so a caller can use eat to try an optional part.
    bool eat(const char *token)
    {
        const std::string t(token);
        if (text.compare(at, t.size(), t) != 0)
            return false;
        at += t.size();
        return true;
    }

    // Reads an optional minus sign and the digits after it. No digits, as in a lone '-', is a
    // failure: value is left alone, though at may already stand past the sign.
    bool number(std::int32_t &value)
    {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-')
            at++;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            at++;
        if (at == start || (at == start + 1 && text[start] == '-'))
            return false;
        value = static_cast<std::int32_t>(std::stoll(text.substr(start, at - start)));
        return true;
    }

    avl_node *tree(bool &ok)
    {
        // A '-' either stands for an empty subtree or starts a negative key, and the next
        // character decides: in "-, 30:0" it is an empty left side, in "-5:0" a key. The empty
        // side is null with ok still true, which is how callers tell it from an error.
        if (at < text.size() && text[at] == '-' &&
            (at + 1 == text.size() || text[at + 1] < '0' || text[at + 1] > '9')) {
            at++;
            return nullptr;
        }
        std::int32_t key = 0;
        std::int32_t height = 0;
        if (!number(key) || !eat(":") || !number(height)) {
            ok = false;
            return nullptr;
        }
        avl_node *node = make_node(key);
        if (node == nullptr) {
            ADD_FAILURE() << "make_node failed";
            ok = false;
            return nullptr;
        }
        node->height = height;
        // A leaf such as "10:0" has no parentheses; eat then consumes nothing and both children
        // keep the null make_node gave them.
        if (eat(" (")) {
            node->left = tree(ok);
            if (ok && !eat(", "))
                ok = false;
            if (ok)
                node->right = tree(ok);
            if (ok && !eat(")"))
                ok = false;
        }
        // Returned even when ok is false: the nodes built so far hang from it, and parse_shape
        // needs the root to free them.
        return node;
    }
};

avl_node *parse_shape(const std::string &text)
{
    shape_parser parser{text, 0};
    bool ok = true;
    avl_node *root = parser.tree(ok);
    // Text left over after a complete tree is an error too: "10:0)" parses as a leaf and stops at
    // offset 4 of 5.
    if (!ok || parser.at != text.size()) {
        ADD_FAILURE() << "bad shape at offset " << parser.at << ": " << text;
        avl_free(root);
        return nullptr;
    }
    return root;
}

const avl_node *find(const avl_node *node, std::int32_t key)
{
    while (node != nullptr && node->key != key)
        node = key < node->key ? node->left : node->right;
    return node;
}

TEST(AvlInsert, BuiltInSequenceRebalancesRowByRow)
{
    owned_tree tree(nullptr);
    // A reference to the owner's field: insert_node may return a different root, and assigning
    // through root keeps tree pointing at the current one.
    avl_node *&root = tree.root;
    std::set<std::int32_t> present;
    avl_reference reference;
    const std::vector<rebalancing_row> table = rebalancing_table();
    // Fatal, because the loop indexes builtin_keys by the table's rows and a longer table would
    // run past the array.
    ASSERT_EQ(table.size(), std::size(builtin_keys));
    for (std::size_t i = 0; i < table.size(); i++) {
        const rebalancing_row &row = table[i];
        SCOPED_TRACE("inserting " + std::to_string(row.key) + ", " + row.rebalancing);
        EXPECT_EQ(row.key, builtin_keys[i]) << "the table follows the program's keys";
        // The table holds the reference to the rule, which the other tests rely on.
        EXPECT_EQ(reference.insert(row.key), row.rebalancing);
        // Decided before the key joins present. The second 80, at index 5, is the one repeat, and
        // present.size() stays 5 through it.
        const bool repeat = present.count(row.key) != 0;
        const std::vector<node_image> before = avl_snapshot(root);
        const avl_node *old_root = root;

        testing::internal::CaptureStdout();
        root = insert_node(root, row.key);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "insertion wrote output";
        present.insert(row.key);

        EXPECT_EQ(avl_shape(root), row.tree);
        EXPECT_EQ(reference.differs(root), "");
        EXPECT_EQ(avl_verify(root, present.size()), "");
        if (repeat) {
            EXPECT_EQ(root, old_root);
            EXPECT_EQ(avl_snapshot(root), before) << "a repeated key changed the tree";
        }
    }
}

// Names a parameterised case after its table row.
template <class Row> std::string row_name(const testing::TestParamInfo<Row> &case_info)
{
    return case_info.param.name;
}

// A rotation applied to a hand-built tree whose heights are those an
// insertion would leave; lifted is the key of the node that must become root.
struct rotation_row {
    const char *name;
    avl_node *(*rotate)(avl_node *);
    const char *before;
    const char *after;
    // The root's child for a single rotation, its grandchild for a double one.
    std::int32_t lifted;
};

// GoogleTest finds this overload through the row type's namespace, so it has to stay beside the
// struct; without it a failure would show the row as raw bytes.
void PrintTo(const rotation_row &row, std::ostream *out) // a row shows as its name
{
    *out << row.name;
}

// In left_moves_inner_subtree 30 lies between 20 and 40, so when 20 rises 30 passes to 40's left.
// Height 40 becomes max(0, 0) + 1 = 1 first, then 20 becomes max(0, 1) + 1 = 2. In
// double_left_both_grandchildren the lifted 30 gives up both sides: 25 goes to 20 and 35 to 50.
const rotation_row rotation_table[] = {
    {"left_minimal", single_rotate_left, "30:2 (20:1 (10:0, -), -)", "20:1 (10:0, 30:0)", 20},
    {"left_moves_inner_subtree", single_rotate_left, "40:2 (20:1 (10:0, 30:0), 50:0)",
     "20:2 (10:0, 40:1 (30:0, 50:0))", 20},
    {"left_deep", single_rotate_left, "50:3 (30:2 (20:1 (10:0, -), 40:0), 60:0)",
     "30:2 (20:1 (10:0, -), 50:1 (40:0, 60:0))", 30},
    {"right_minimal", single_rotate_right, "10:2 (-, 20:1 (-, 30:0))", "20:1 (10:0, 30:0)", 20},
    {"right_moves_inner_subtree", single_rotate_right, "20:2 (10:0, 40:1 (30:0, 50:0))",
     "40:2 (20:1 (10:0, 30:0), 50:0)", 40},
    {"right_deep", single_rotate_right, "10:3 (5:0, 30:2 (20:0, 40:1 (-, 50:0)))",
     "30:2 (10:1 (5:0, 20:0), 40:1 (-, 50:0))", 30},
    {"double_left_minimal", double_rotate_left, "30:2 (10:1 (-, 20:0), -)", "20:1 (10:0, 30:0)",
     20},
    {"double_left_both_grandchildren", double_rotate_left,
     "50:3 (20:2 (10:0, 30:1 (25:0, 35:0)), 60:0)", "30:2 (20:1 (10:0, 25:0), 50:1 (35:0, 60:0))",
     30},
    {"double_left_one_grandchild", double_rotate_left, "50:3 (20:2 (10:0, 30:1 (25:0, -)), 60:0)",
     "30:2 (20:1 (10:0, 25:0), 50:1 (-, 60:0))", 30},
    {"double_right_minimal", double_rotate_right, "10:2 (-, 30:1 (20:0, -))", "20:1 (10:0, 30:0)",
     20},
    {"double_right_both_grandchildren", double_rotate_right,
     "10:3 (5:0, 40:2 (30:1 (25:0, 35:0), 50:0))", "30:2 (10:1 (5:0, 25:0), 40:1 (35:0, 50:0))",
     30},
    {"double_right_one_grandchild", double_rotate_right, "10:3 (5:0, 40:2 (30:1 (-, 35:0), 50:0))",
     "30:2 (10:1 (5:0, -), 40:1 (35:0, 50:0))", 30},
};

class AvlRotation : public testing::TestWithParam<rotation_row>
{
};

TEST_P(AvlRotation, LiftsTheRightNodeAndFixesHeights)
{
    const rotation_row &row = GetParam();
    owned_tree tree(parse_shape(row.before));
    avl_node *&root = tree.root;
    ASSERT_NE(root, nullptr);
    const std::vector<node_image> before = avl_snapshot(root);
    // Looked up before the rotation, so comparing addresses afterwards shows that this very node
    // rose, not another one carrying its key.
    const avl_node *lifted = find(root, row.lifted);
    ASSERT_NE(lifted, nullptr);

    root = row.rotate(root);

    EXPECT_EQ(root, lifted);
    EXPECT_EQ(avl_shape(root), row.after);
    EXPECT_EQ(avl_verify(root, before.size()), "");
    // The rotation relinks the nodes it was given; no node is made or lost.
    for (const node_image &image : before)
        EXPECT_EQ(find(root, image.fields.key), image.at);
}

INSTANTIATE_TEST_SUITE_P(Table, AvlRotation, testing::ValuesIn(rotation_table),
                         row_name<rotation_row>);

// Sequences of a few thousand keys for the comparison with std::set.
struct sequence_row {
    const char *name;
    // cppcheck-suppress unusedStructMember ; called through GetParam(), which it cannot follow
    std::vector<std::int32_t> (*make)(std::mt19937 &);
};

void PrintTo(const sequence_row &row, std::ostream *out) // a row shows as its name
{
    *out << row.name;
}

// A multiple of four, since zig_zag adds two keys a round and outward_from_zero four; both then
// come to exactly 2000 keys.
constexpr std::int32_t sequence_length = 2000;

// Both bounds are inclusive. From -300 to 300 there are 601 values, so 2000 draws must repeat at
// least 1399 times.
std::vector<std::int32_t> uniform(std::mt19937 &rng, std::int32_t lo, std::int32_t hi)
{
    std::uniform_int_distribution<std::int32_t> pick(lo, hi);
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; i < sequence_length; i++)
        keys.push_back(pick(rng));
    return keys;
}

const sequence_row sequence_table[] = {
    {"random_many_repeats", [](std::mt19937 &rng) { return uniform(rng, -300, 300); }},
    {"random_full_range", [](std::mt19937 &rng) { return uniform(rng, INT32_MIN, INT32_MAX); }},
    {"ascending",
     [](std::mt19937 &) {
         std::vector<std::int32_t> keys;
         for (std::int32_t i = 0; i < sequence_length; i++)
             keys.push_back(i);
         return keys;
     }},
    {"descending",
     [](std::mt19937 &) {
         std::vector<std::int32_t> keys;
         for (std::int32_t i = sequence_length; i > 0; i--)
             keys.push_back(i);
         return keys;
     }},
    {"zig_zag", // low, high, low + 1, high - 1, ... meeting in the middle
     [](std::mt19937 &) {
         std::vector<std::int32_t> keys;
         // Starts 0, 1999, 1, 1998 and ends 999, 1000, each key once. Already the third key lands
         // to the left of the root's right child, which calls for double_rotate_right.
         for (std::int32_t i = 0; i < sequence_length / 2; i++) {
             keys.push_back(i);
             keys.push_back(sequence_length - 1 - i);
         }
         return keys;
     }},
    {"outward_from_zero", // 0, 0, 0, 0, 1, -1, 1, -1, 2, -2, ...: each key repeated
     [](std::mt19937 &) {
         std::vector<std::int32_t> keys;
         // The last two keys of a round repeat the first two, and in round 0 all four are 0. The
         // 500 rounds give 999 distinct keys, -499 to 499.
         for (std::int32_t i = 0; i < sequence_length / 4; i++) {
             keys.push_back(i);
             keys.push_back(-i);
             keys.push_back(i);
             keys.push_back(-i);
         }
         return keys;
     }},
    {"ascending_to_int32_max",
     [](std::mt19937 &) {
         std::vector<std::int32_t> keys;
         // Counting the offset down keeps each key in range and ends on INT32_MAX itself; a
         // counter running up to that limit would overflow on its final increment.
         for (std::int32_t i = sequence_length - 1; i >= 0; i--)
             keys.push_back(INT32_MAX - i);
         return keys;
     }},
    {"descending_to_int32_min",
     [](std::mt19937 &) {
         std::vector<std::int32_t> keys;
         for (std::int32_t i = sequence_length - 1; i >= 0; i--)
             keys.push_back(INT32_MIN + i);
         return keys;
     }},
    {"random_near_both_limits",
     [](std::mt19937 &rng) {
         std::vector<std::int32_t> keys = uniform(rng, 0, 999);
         // An even draw goes to the low end and an odd one to the high end: 4 becomes -2147483644,
         // 7 becomes 2147483640. Keys from opposite ends differ by more than an int32_t holds, so
         // ordering them by subtraction would overflow.
         for (std::int32_t &key : keys)
             key = key % 2 == 0 ? INT32_MIN + key : INT32_MAX - key;
         return keys;
     }},
};

// Returns what print_tree writes for root.
std::string printed(const avl_node *root)
{
    // GoogleTest allows one stdout capture at a time, so printed must not be called while another
    // is open.
    testing::internal::CaptureStdout();
    print_tree(root);
    return testing::internal::GetCapturedStdout();
}

class AvlAgainstReference : public testing::TestWithParam<sequence_row>
{
};

// After every insertion the tree has the reference's shape and heights, and
// is sound by the verifier's own checks; at the end it prints as the
// reference does.
TEST_P(AvlAgainstReference, EveryInsertionGivesTheReferenceTree)
{
    std::mt19937 rng(20240611u);
    const std::vector<std::int32_t> keys = GetParam().make(rng);
    std::set<std::int32_t> oracle;
    avl_reference reference;
    owned_tree tree(nullptr);
    avl_node *&root = tree.root;

    std::vector<node_image> before;
    std::vector<node_image> after;
    for (std::size_t i = 0; i < keys.size(); i++) {
        const std::int32_t key = keys[i];
        // Repeats skip the reference, so it receives each key once; the unchanged tree still
        // matches it.
        if (oracle.count(key) != 0) {
            // The tree was sound before; a repeat must leave it exactly so.
            before.clear();
            avl_snapshot(root, before);
            root = insert_node(root, key);
            after.clear();
            avl_snapshot(root, after);
            ASSERT_EQ(after, before) << "repeat of " << key << " at " << i << " changed the tree";
            continue;
        }
        root = insert_node(root, key);
        oracle.insert(key);
        const std::string rebalancing = reference.insert(key);
        ASSERT_EQ(reference.differs(root), "")
            << "after insertion " << i << " of " << key << ", " << rebalancing;
        ASSERT_EQ(avl_verify(root, oracle.size()), "") << "after insertion " << i << " of " << key;
    }
    EXPECT_EQ(printed(root), reference.printed());
}

INSTANTIATE_TEST_SUITE_P(Sequences, AvlAgainstReference, testing::ValuesIn(sequence_table),
                         row_name<sequence_row>);

// The verifier must reject each kind of fault it claims to find.
struct fault_row {
    const char *name;
    const char *shape;
    // Node count handed to avl_verify; it differs from the shape's own count only in wrong_count.
    std::size_t count;
    const char *failure;
};

void PrintTo(const fault_row &row, std::ostream *out) // a row shows as its name
{
    *out << row.name;
}

// In grandchild_past_ancestor 65 is rightly above its parent 50 but sits left of 60, so comparing
// a node with its parent alone would miss it. In out_of_balance each height is correct, and the
// fault is 50's empty left side at -1 against 1 on the right. In a message rootLR means left, then
// right.
const fault_row fault_table[] = {
    {"sound", "60:1 (50:0, 70:0)", 3, ""},
    {"child_on_wrong_side", "60:1 (70:0, -)", 2, "node 70 at rootL: key out of order"},
    {"grandchild_past_ancestor", "60:2 (50:1 (-, 65:0), 70:0)", 4,
     "node 65 at rootLR: key out of order"},
    {"equal_keys", "60:1 (-, 60:0)", 2, "node 60 at rootR: key out of order"},
    {"height_too_low", "60:0 (50:0, -)", 2, "node 60 at root: height 0, expected 1"},
    {"leaf_height_not_zero", "60:1 (50:1, 70:0)", 3, "node 50 at rootL: height 1, expected 0"},
    {"out_of_balance", "50:2 (-, 60:1 (-, 70:0))", 3, "node 50 at root: out of balance"},
    {"wrong_count", "60:1 (50:0, 70:0)", 4, "3 nodes, expected 4"},
};

class AvlVerifier : public testing::TestWithParam<fault_row>
{
};

TEST_P(AvlVerifier, NamesTheFault)
{
    const fault_row &row = GetParam();
    owned_tree tree(parse_shape(row.shape));
    const avl_node *root = tree.root;
    ASSERT_NE(root, nullptr);
    const std::string failure = avl_verify(root, row.count);
    // The sound row guards the other way: a verifier that rejects everything would fail it.
    if (row.failure[0] == '\0') {
        EXPECT_EQ(failure, "");
    } else {
        // rfind with position 0 can match only at the start, so this tests a prefix and lets the
        // message carry more text.
        EXPECT_EQ(failure.rfind(row.failure, 0), 0u) << failure;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AvlVerifier, testing::ValuesIn(fault_table), row_name<fault_row>);

TEST(AvlVerifier, StopsAtALinkBackToAnAncestor)
{
    owned_tree tree(parse_shape("60:1 (50:0, -)"));
    avl_node *root = tree.root;
    ASSERT_NE(root, nullptr);
    // Makes a cycle 60, 50, 60. The walk has to end because a key in 60's left subtree must be
    // less than 60, and 60 itself is not.
    root->left->right = root;
    EXPECT_EQ(avl_verify(root, 2).rfind("node 60 at rootLR: key out of order", 0), 0u);
    // Reached even after a failed EXPECT. Cutting the link leaves tree owning a proper tree again,
    // without a cycle, before it goes out of scope.
    root->left->right = nullptr;
}

std::string builtin_output_after_title()
{
    // main writes the title and print_tree does not, so the title is checked and cut off before
    // the comparison.
    const std::string text = read_file(EXPECTED_OUTPUT);
    const std::string title = "Corvelline\n";
    EXPECT_EQ(text.compare(0, title.size(), title), 0) << "cannot read " << EXPECTED_OUTPUT;
    // substr throws when the start lies past the end, so a text shorter than the title yields an
    // empty string instead, after the failure above.
    return text.substr(title.size() < text.size() ? title.size() : text.size());
}

TEST(AvlPrint, EmptyTreePrintsNothing)
{
    EXPECT_EQ(printed(nullptr), "");
}

TEST(AvlPrint, SingleKeyPrintsArrivalThenHeight)
{
    owned_tree tree(insert_node(nullptr, INT32_MIN));
    const avl_node *root = tree.root;
    EXPECT_EQ(printed(root),
              "Current Node : -2147483648\nCurrent Root : -2147483648, Height : 0\n");
}

TEST(AvlPrint, BuiltInTreePrintsEighteenLines)
{
    owned_tree tree(nullptr);
    avl_node *&root = tree.root;
    for (const std::int32_t key : builtin_keys)
        root = insert_node(root, key);
    const std::string out = printed(root);
    // Nine distinct keys with two lines each, as the second 80 adds no node.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 18);
    EXPECT_EQ(out, builtin_output_after_title());
}

} // namespace

// The AVL recorder against Brindlecot: on the built-in keys it gives the
// rebalancing table and the program's output; on generated keys every step
// names the rotation the independent reference rule makes, keeps exactly
// the nodes whose height or links changed, and rebuilds the very tree
// insert_node built.
#include "Brindlecot.h"
#include "avl.h"
#include "avl_reference.h"
#include "avl_verify.h"
#include "rebalancing_table.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

// The replayed tree in the form of the rebalancing table (an empty subtree as "-").
std::string table_shape(const AvlTree &tree)
{
    std::string shape = tree_shape(tree, true);
    for (std::size_t at = shape.find("−"); at != std::string::npos; at = shape.find("−"))
        shape.replace(at, std::string("−").size(), "-");
    return shape;
}

TEST(RecordAvl, BuiltinKeysGiveBrindlecotsTableAndOutput)
{
    const std::vector<rebalancing_row> table = rebalancing_table();
    std::vector<std::int32_t> keys(std::begin(builtin_keys), std::end(builtin_keys));
    const AvlRun run = record_avl(keys);
    ASSERT_EQ(run.steps.size(), table.size());
    AvlTree tree;
    for (std::size_t i = 0; i < table.size(); i++) {
        const AvlStep &step = run.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        apply_step(tree, step);
        EXPECT_EQ(step.error, "");
        EXPECT_EQ(step.key, table[i].key);
        EXPECT_EQ(rebalancing_text(step), table[i].rebalancing);
        EXPECT_EQ(table_shape(tree), table[i].tree);
    }
    EXPECT_EQ(run.steps[4].search_path, (std::vector<std::int32_t>{60, 70, 90}));
    EXPECT_EQ(run.steps[4].lifted, 80);
    EXPECT_EQ(run.steps[5].search_path, (std::vector<std::int32_t>{60, 80}));
    EXPECT_TRUE(run.steps[5].changed.empty());
    EXPECT_EQ(run.messages, "");
    EXPECT_EQ("Corvelline\n" + run.printed,
              read_file(std::string(SOURCE_ROOT) + "/Brindlecot/expected/Brindlecot.txt"));
}

// Every node of a tree insert_node built, by key: height and children's keys.
std::map<std::int32_t, NodeState> states(const avl_node *node)
{
    std::map<std::int32_t, NodeState> out;
    if (node == nullptr)
        return out;
    out[node->key] = {node->key, node->height, node->left != nullptr ? node->left->key : no_key,
                      node->right != nullptr ? node->right->key : no_key};
    for (const avl_node *child : {node->left, node->right})
        for (const auto &entry : states(child))
            out.insert(entry);
    return out;
}

// What print_tree writes for the replayed tree, written out here.
std::string printed_by_test(const AvlTree &tree, std::int64_t key)
{
    if (key == no_key)
        return "";
    const NodeState &n = tree.nodes.at(static_cast<std::int32_t>(key));
    return "Current Node : " + std::to_string(n.key) + "\n" + printed_by_test(tree, n.left) +
           "Current Root : " + std::to_string(n.key) + ", Height : " + std::to_string(n.height) +
           "\n" + printed_by_test(tree, n.right);
}

bool same(const NodeState &a, const NodeState &b)
{
    return a.key == b.key && a.height == b.height && a.left == b.left && a.right == b.right;
}

// The keys of the nodes that are new in after or differ from before.
std::vector<std::int32_t> changed_keys(const std::map<std::int32_t, NodeState> &before,
                                       const std::map<std::int32_t, NodeState> &after)
{
    std::vector<std::int32_t> changed;
    for (const auto &[key, state] : after) {
        const auto old = before.find(key);
        if (old == before.end() || !same(old->second, state))
            changed.push_back(key);
    }
    return changed;
}

// The tree after an insertion as its line writes make it: before, with the
// new node as make_node leaves it (height 0, no children), then each write
// of insert_node's lines ("node 2 left" = "1", "null" for no child) in
// order. Equal to the tree insert_node built only when no write was missed.
std::map<std::int32_t, NodeState> written(std::map<std::int32_t, NodeState> tree,
                                          const AvlStep &step)
{
    if (!step.duplicate && !step.failed)
        tree.insert({step.key, {step.key, 0, no_key, no_key}});
    for (const LineWrite &w : step.calls.front().lines.writes) {
        // "node KEY FIELD"
        const std::size_t space = w.slot.rfind(' ');
        EXPECT_EQ(w.slot.rfind("node ", 0), 0u) << w.slot;
        const std::string field = w.slot.substr(space + 1);
        NodeState &n = tree.at(static_cast<std::int32_t>(std::stol(w.slot.substr(5, space - 5))));
        const std::int64_t value = w.value == "null" ? no_key : std::stoll(w.value);
        if (field == "height")
            n.height = static_cast<std::int32_t>(value);
        else
            (field == "left" ? n.left : n.right) = value;
    }
    return tree;
}

// The page's caption of a step says what its note says, in the note's words:
// "insert 30: single_rotate_right at 10 lifts 20" beside "insert 30: path
// 10 20; single_rotate_right at 10 lifts 20".
void expect_caption_in_note(const AvlStep &step)
{
    const std::string caption = avl_step_caption(step);
    const std::string note = avl_step_note(step);
    const std::string head = "insert " + std::to_string(step.key);
    ASSERT_EQ(caption.rfind(head + (step.duplicate ? " again: " : ": "), 0), 0u) << caption;
    EXPECT_EQ(note.rfind(head + ": ", 0), 0u) << note;
    const std::string words = caption.substr(caption.find(": ") + 2);
    if (step.rotation == Rotation::none && !step.duplicate && !step.failed)
        EXPECT_EQ(words, "no rotation");
    else
        EXPECT_NE(note.find("; " + words), std::string::npos) << caption << " / " << note;
}

// Generated key lists, ascending runs, zigzags and repeats among them.
TEST(RecordAvl, ExplainsEveryStepOfGeneratedKeys)
{
    std::mt19937 rng(11);
    for (int list = 0; list < 60; list++) {
        std::vector<std::int32_t> keys;
        const std::size_t size = 1 + rng() % 200;
        for (std::size_t i = 0; i < size; i++)
            keys.push_back(list % 3 == 0
                               ? static_cast<std::int32_t>(i)
                               : static_cast<std::int32_t>(rng() % (list % 3 == 1 ? 50 : 100000)) -
                                     50000 * (list % 2));
        const AvlRun run = record_avl(keys);
        ASSERT_EQ(run.steps.size(), keys.size());
        avl_reference rule;
        owned_tree built(nullptr);
        AvlTree replayed;
        for (std::size_t i = 0; i < keys.size(); i++) {
            const AvlStep &step = run.steps[i];
            SCOPED_TRACE("key " + std::to_string(keys[i]) + " of list " + std::to_string(list));
            ASSERT_EQ(step.error, "");
            ASSERT_EQ(rebalancing_text(step), rule.insert(keys[i]));
            expect_caption_in_note(step);

            const std::map<std::int32_t, NodeState> before = states(built.root);
            built.root = insert_node(built.root, keys[i]);
            const std::map<std::int32_t, NodeState> after = states(built.root);
            std::vector<std::int32_t> recorded;
            for (const NodeState &n : step.changed)
                recorded.push_back(n.key);
            std::sort(recorded.begin(), recorded.end());
            ASSERT_EQ(recorded, changed_keys(before, after));
            if (line_traces_built()) {
                const std::map<std::int32_t, NodeState> replayed_lines = written(before, step);
                ASSERT_EQ(replayed_lines.size(), after.size());
                for (const auto &[key, state] : after)
                    ASSERT_TRUE(same(replayed_lines.at(key), state)) << "lines' node " << key;
            }

            apply_step(replayed, step);
            ASSERT_EQ(replayed.root, built.root != nullptr ? built.root->key : no_key);
            ASSERT_EQ(replayed.nodes.size(), after.size());
            for (const auto &[key, state] : after)
                ASSERT_TRUE(same(replayed.nodes.at(key), state)) << "node " << key;
        }
        EXPECT_EQ(run.printed, captured([&] { print_tree(built.root); })) << "list " << list;
        EXPECT_EQ(run.printed, printed_by_test(replayed, replayed.root)) << "list " << list;
    }
}

// A step carries what changed, so the page's JSON grows with the keys, not
// with the keys times the tree: 1,000 ascending keys, each insertion
// changing the nodes along its path, stay under a megabyte, and under six
// with every line each insertion ran, its frames and its locals' stores.
TEST(RecordAvl, JsonGrowsWithTheKeys)
{
    std::vector<std::int32_t> keys;
    for (std::int32_t k = 0; k < 1000; k++)
        keys.push_back(k);
    EXPECT_LT(avl_json(record_avl(keys)).size(), line_traces_built() ? 6000000u : 1000000u);
}

} // namespace

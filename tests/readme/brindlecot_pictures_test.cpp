// Checks Brindlecot's pictures against the code: the AVL steps are the ones
// the explorer's recorder generates from Brindlecot's own key table and
// insert_node, each rotation read off the shapes is the one the AVL rule
// asks for, and the keys build the tree the program prints.
#include "Brindlecot.h"
#include "avl_verify.h"
#include "pages.h"
#include "pictures.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{

// The keys Brindlecot inserts, read from its key table.
std::vector<std::int32_t> brindlecot_keys()
{
    const std::string source = read_text(BRINDLECOT_MAIN);
    std::smatch table;
    EXPECT_TRUE(
        std::regex_search(source, table, std::regex("builtin_keys\\[\\]\\s*=\\s*\\{([^}]*)\\}")))
        << "no key table in " << BRINDLECOT_MAIN;
    std::vector<std::int32_t> keys;
    const std::string list = table[1];
    const std::regex key("-?\\d+");
    for (std::sregex_iterator m(list.begin(), list.end(), key), end; m != end; ++m)
        keys.push_back(static_cast<std::int32_t>(std::stol(m->str())));
    return keys;
}

// The rotation the AVL rule asks for after adding key to before as a plain
// leaf: at the lowest node whose subtree heights then differ by 2, single
// when the key went down the same side twice, double otherwise.
Rebalancing rebalancing_by_rule(const Tree *before, std::int32_t key)
{
    Rebalancing result;
    TreePtr plain = clone(before);
    if (!insert_leaf(plain, key)) {
        result.duplicate = true;
        return result;
    }
    std::vector<const Tree *> path;
    for (const Tree *t = plain.get(); t != nullptr; t = key < t->key   ? t->left.get()
                                                        : key > t->key ? t->right.get()
                                                                       : nullptr)
        path.push_back(t);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Tree *t = *it;
        const std::int32_t lean = tree_height(t->left.get()) - tree_height(t->right.get());
        if (lean == 2) {
            const Tree *child = t->left.get();
            const bool outer = key < child->key;
            result.rotation = outer ? Rotation::single_left : Rotation::double_left;
            result.lifted = outer ? child->key : child->right->key;
        } else if (lean == -2) {
            const Tree *child = t->right.get();
            const bool outer = key > child->key;
            result.rotation = outer ? Rotation::single_right : Rotation::double_right;
            result.lifted = outer ? child->key : child->left->key;
        } else {
            continue;
        }
        result.at = t->key;
        break;
    }
    return result;
}

TEST(BrindlecotPictures, AreTheOnesGeneratedFromTheCode)
{
    expect_generated_pictures(
        "Brindlecot", {{"avl-steps", avl_steps_picture(record_avl(brindlecot_keys()).steps)}});
}

TEST(BrindlecotPictures, RotationsReadOffTheShapesAreTheOnesTheAvlRuleAsksFor)
{
    const std::vector<std::int32_t> keys = brindlecot_keys();
    const std::vector<AvlStep> steps = record_avl(keys).steps;
    ASSERT_EQ(steps.size(), keys.size());
    TreePtr before;
    for (const AvlStep &step : steps) {
        SCOPED_TRACE("inserting " + std::to_string(step.key) + " gives " + shape(step.tree.get()));
        const Rebalancing &found = step.rebalancing;
        const Rebalancing rule = rebalancing_by_rule(before.get(), step.key);
        EXPECT_EQ(found.error, "");
        EXPECT_EQ(found.duplicate, rule.duplicate);
        EXPECT_STREQ(rotation_name(found.rotation), rotation_name(rule.rotation));
        if (rule.rotation != Rotation::none) {
            EXPECT_EQ(found.at, rule.at);
            EXPECT_EQ(found.lifted, rule.lifted);
        }
        before = clone(step.tree.get());
    }
}

TEST(BrindlecotPictures, KeysBuildTheTreeTheProgramPrints)
{
    const std::vector<std::int32_t> keys = brindlecot_keys();
    ASSERT_FALSE(keys.empty());
    owned_tree tree(nullptr);
    for (std::int32_t key : keys)
        tree.root = insert_node(tree.root, key);
    testing::internal::CaptureStdout();
    print_tree(tree.root);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string expected = read_text(BRINDLECOT_EXPECTED);
    EXPECT_EQ(printed, expected.substr(expected.find('\n') + 1));
}

} // namespace

// Checks Brindlecot's pictures against the code: the AVL steps are the ones
// the explorer's recorder generates from Brindlecot's own key table and
// insert_node, each rotation read off the shapes is the one the reference
// rule asks for, and the keys build the tree the program prints.
#include "Brindlecot.h"
#include "avl_reference.h"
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
    avl_reference rule;
    for (const AvlStep &step : steps) {
        SCOPED_TRACE("inserting " + std::to_string(step.key) + " gives " + shape(step.tree.get()));
        EXPECT_EQ(step.rebalancing.error, "");
        EXPECT_EQ(rebalancing_text(step.rebalancing), rule.insert(step.key));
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

// Checks Brindlecot's pictures against the code: the AVL steps are the ones
// the explorer's recorder generates from Brindlecot's own key table and
// insert_node, each rotation it names is the one the reference rule asks
// for, and the keys build the tree the program prints.
#include "Brindlecot.h"
#include "avl.h"
#include "avl_reference.h"
#include "avl_verify.h"
#include "pages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<std::int32_t> brindlecot_keys()
{
    return {std::begin(builtin_keys), std::end(builtin_keys)};
}

TEST(BrindlecotPictures, AreTheOnesGeneratedFromTheCode)
{
    expect_generated_pictures("Brindlecot",
                              {{"avl-steps", avl_pictures(record_avl(brindlecot_keys()))}});
}

TEST(BrindlecotPictures, RotationsReadOffTheShapesAreTheOnesTheAvlRuleAsksFor)
{
    const std::vector<std::int32_t> keys = brindlecot_keys();
    const std::vector<AvlStep> steps = record_avl(keys).steps;
    ASSERT_EQ(steps.size(), keys.size());
    avl_reference rule;
    for (const AvlStep &step : steps) {
        SCOPED_TRACE("inserting " + std::to_string(step.key));
        EXPECT_EQ(step.error, "");
        EXPECT_EQ(rebalancing_text(step), rule.insert(step.key));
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

// The recorder against the programs: on the built-in data its lines make
// the programs' expected files byte for byte, and on generated graphs and
// keys it gives what Marrowfen's dijkstra and Brindlecot's print_tree give.
#include "Brindlecot.h"
#include "Marrowfen.h"
#include "avl_reference.h"
#include "avl_verify.h"
#include "generated_matrix.h"
#include "graph.h"
#include "graph_fixture.h"
#include "graph_release.h"
#include "recorder.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

std::string expected_file(const std::string &name)
{
    return read_file(std::string(SOURCE_ROOT) + "/" + name + "/expected/" + name + ".txt");
}

// Widening the count to std::size_t before multiplying keeps the product out of 32-bit arithmetic.
// The weights lie row by row, source times count plus target, so the copy takes count squared
// values.
Matrix builtin_matrix()
{
    const std::size_t size = std::size_t{builtin_count} * builtin_count;
    return {builtin_count, std::vector<std::int32_t>(builtin_weights, builtin_weights + size)};
}

TEST(RecordDijkstra, EverySourceMakesMarrowfensOutput)
{
    std::string out = "Tallowmere\n";
    for (std::uint32_t source = 0; source < builtin_count; source++) {
        const DijkstraRun run = record_dijkstra(builtin_matrix(), source);
        // Each run carries the graph listing, but the expected file holds it once, ahead of the
        // first source's path.
        if (source == 0)
            out += run.graph_listing;
        // The last step's block stands for the final distances, so a run must have at least one
        // step, which the seed provides.
        out += run.path_plain + run.steps.back().block;
    }
    EXPECT_EQ(out, expected_file("Marrowfen"));
}

TEST(RecordDijkstra, SourceZeroMakesQuillstepsBlocks)
{
    const DijkstraRun run = record_dijkstra(builtin_matrix(), 0);
    std::string out = "Tallowmere\n" + run.graph_listing;
    // The last step's block goes in twice: once here as that step's own, and once after the arrow
    // path as the final result.
    for (const DijkstraStep &step : run.steps)
        out += step.block;
    out += run.path_arrows + run.steps.back().block;
    EXPECT_EQ(out, expected_file("Quillstep"));
}

TEST(RecordDijkstra, TellsWhyAnEdgeChangedNothing)
{
    // 0 -> 1 (5), 0 -> 2 (1), 2 -> 1 (10): not shorter; 1 -> 0: visited;
    // 1 -> 3 (INT32_MAX) twice over from 2^31 - 1 + 5 would pass INF.
    const std::int32_t weights[] = {
        0,  5,  1,  -1,         //
        3,  0,  -1, 2147483647, //
        -1, 10, 0,  -1,         //
        -1, -1, -1, 0,
    };
    // An entry of -1, or 0 on the diagonal, makes no edge here. The seed leaves distances 0, 5, 1,
    // INF, so node 2 is visited first, then 1, then 3: four steps counting the seed.
    const DijkstraRun run =
        record_dijkstra({4, std::vector<std::int32_t>(weights, weights + 16)}, 0);
    ASSERT_EQ(run.steps.size(), 4u);
    // Index 0 is the seed, so the visit of node 2 is index 1. Its one edge offers 1 + 10 = 11
    // against the 5 node 1 already has.
    const std::vector<EdgeStep> &from2 = run.steps[1].edges;
    ASSERT_EQ(from2.size(), 1u);
    EXPECT_EQ(from2[0].outcome, Relaxation::not_shorter);
    const std::vector<EdgeStep> &from1 = run.steps[2].edges;
    ASSERT_EQ(from1.size(), 2u);
    // The sum 5 + 3 = 8 would not beat the source's 0 either; being visited is the reason that
    // takes precedence.
    EXPECT_EQ(from1[0].outcome, Relaxation::visited);
    EXPECT_EQ(from1[1].outcome, Relaxation::lowered);
    // 5 + 2147483647 is above INT32_MAX but below INF (4294967295), so it counts as an ordinary
    // unsigned distance.
    EXPECT_EQ(from1[1].after, 2147483652u);

    // From a node at 2^31 + 4, a weight of 2^31 - 1 carries past INF.
    const std::int32_t far[] = {0, -2147483644, -1, 0, 0, 2147483647, -1, -1, 0};
    // The weight -2147483644 read as unsigned is 2147483652, which gives node 1 its distance.
    // Adding 2147483647 makes 4294967299, four above INF, so node 2 stays at INF and no candidate
    // is left after two steps.
    const DijkstraRun carry = record_dijkstra({3, std::vector<std::int32_t>(far, far + 9)}, 0);
    ASSERT_EQ(carry.steps.size(), 2u);
    ASSERT_EQ(carry.steps[1].edges.size(), 1u);
    EXPECT_EQ(carry.steps[1].edges[0].outcome, Relaxation::past_inf);
    EXPECT_TRUE(carry.no_candidate);
    EXPECT_EQ(carry.order, (std::vector<std::uint32_t>{0, 1}));
}

// Generated graphs of 1 to 26 nodes with weights from the whole range and
// from near its ends, every source: the distances and the path block equal
// what Marrowfen's own driver returns and prints.
TEST(RecordDijkstra, AgreesWithMarrowfenOnGeneratedGraphs)
{
    // The fixed seed repeats the same number sequence on each run, so the graph number in a
    // failure trace can be found again.
    std::mt19937 rng(13);
    for (int g = 0; g < 120; g++) {
        const Matrix matrix = generated_matrix(rng);
        const std::uint32_t count = matrix.count;
        graph_node *graph = make_graph(matrix.weights.data(), count);
        for (std::uint32_t source = 0; source < count; source++) {
            SCOPED_TRACE("graph " + std::to_string(g) + ", source " + std::to_string(source));
            std::uint32_t *distances = nullptr;
            // The lambda fills distances while its output is being captured, so the pointer is
            // usable only after this statement.
            const std::string printed =
                captured([&] { distances = dijkstra(graph, count, source); });
            const DijkstraRun run = record_dijkstra(matrix, source);
            // The values are copied into a vector before the array is freed. EXPECT rather than
            // ASSERT lets a mismatch go on to the frees below.
            EXPECT_EQ(run.distances, std::vector<std::uint32_t>(distances, distances + count));
            EXPECT_EQ(run.path_plain, printed);
            std::free(distances);
        }
        free_graph(graph, count);
    }
}

// One insertion and its result. The rotation names tell which side was heavy: the right chain 50,
// 60, 70 takes single_rotate_right.
struct AvlRow {
    std::int32_t key;
    // Key at the top of the rotated subtree before the rotation, or 0 when nothing rotated.
    std::int32_t at;
    const char *rotation; // the Brindlecot function, or "none"
    // A node is written as key (left, right), with − for a missing child and no brackets for a
    // leaf.
    const char *tree;
};

// The rebalancing table of the built-in keys, worked out by hand.
const AvlRow builtin_rows[] = {
    {50, 0, "none", "50"},
    {60, 0, "none", "50 (−, 60)"},
    {70, 50, "single_rotate_right", "60 (50, 70)"},
    {90, 0, "none", "60 (50, 70 (−, 90))"},
    {80, 70, "double_rotate_right", "60 (50, 80 (70, 90))"},
    {80, 0, "none", "60 (50, 80 (70, 90))"},
    {75, 60, "double_rotate_right", "70 (60 (50, −), 80 (75, 90))"},
    {73, 0, "none", "70 (60 (50, −), 80 (75 (73, −), 90))"},
    {72, 75, "single_rotate_left", "70 (60 (50, −), 80 (73 (72, 75), 90))"},
    {78, 80, "double_rotate_left", "70 (60 (50, −), 75 (73 (72, −), 80 (78, 90)))"},
};

TEST(RecordAvl, BuiltinKeysGiveBrindlecotsTableAndOutput)
{
    std::vector<std::int32_t> keys;
    for (const AvlRow &row : builtin_rows)
        keys.push_back(row.key);
    const AvlRun run = record_avl(keys);
    ASSERT_EQ(run.steps.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); i++) {
        const AvlStep &step = run.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(step.rebalancing.error, "");
        EXPECT_EQ(rotation_name(step.rebalancing.rotation), std::string(builtin_rows[i].rotation));
        EXPECT_EQ(step.rebalancing.at, builtin_rows[i].at);
        EXPECT_EQ(shape(step.tree.get()), builtin_rows[i].tree);
        // Row 5 is the second 80, which leaves the tree as it was.
        EXPECT_EQ(step.rebalancing.duplicate, i == 5);
    }
    // The path is the one walked before rebalancing: 80 passes 60, 70 and 90, though the rotation
    // then lifts it above 70 and 90. For a duplicate, the path ends at the equal key itself.
    EXPECT_EQ(run.steps[4].search_path, (std::vector<std::int32_t>{60, 70, 90}));
    EXPECT_EQ(run.steps[5].search_path, (std::vector<std::int32_t>{60, 80}));
    EXPECT_EQ("Corvelline\n" + run.printed, expected_file("Brindlecot"));
}

// Generated key lists, ascending runs, zigzags and repeats among them: every
// step is explained by exactly one rotation or none, the one the reference
// rule makes, and the final lines are what print_tree writes for the tree
// insert_node builds.
TEST(RecordAvl, ExplainsEveryStepOfGeneratedKeys)
{
    std::mt19937 rng(11);
    for (int list = 0; list < 60; list++) {
        std::vector<std::int32_t> keys;
        const std::size_t size = 1 + rng() % 200;
        // Lists rotate through three kinds: ascending from 0, draws from 50 values, which must
        // repeat once a list passes 50 keys, and draws from 100000. Odd-numbered lists of the
        // drawn kinds are shifted down by 50000 to bring in negative keys.
        for (std::size_t i = 0; i < size; i++)
            keys.push_back(list % 3 == 0
                               ? static_cast<std::int32_t>(i)
                               : static_cast<std::int32_t>(rng() % (list % 3 == 1 ? 50 : 100000)) -
                                     50000 * (list % 2));
        const AvlRun run = record_avl(keys);
        // The reference carries its state from one insertion to the next, so it must get each key
        // once and in the recorded order.
        avl_reference rule;
        for (const AvlStep &step : run.steps) {
            ASSERT_EQ(step.rebalancing.error, "") << "key " << step.key << " of list " << list;
            ASSERT_EQ(rebalancing_text(step.rebalancing), rule.insert(step.key))
                << "key " << step.key << " of list " << list;
        }
        // A rotation can change the top node, so the root is taken anew from each insert_node
        // call.
        avl_node *root = nullptr;
        for (const std::int32_t key : keys)
            root = insert_node(root, key);
        EXPECT_EQ(run.printed, captured([&] { print_tree(root); })) << "list " << list;
        avl_free(root);
    }
}

TEST(RecordConversion, BuiltinStringsGiveWendlecrestsAndHestergrovesLines)
{
    std::string lenient = "Wendlecrest\n";
    for (const char *s : {"1101", "1", "0", "01", "10", "11", "0101"})
        lenient += record_conversion(s).lenient_line;
    EXPECT_EQ(lenient + "Done!!!\n", expected_file("Wendlecrest"));

    std::string strict;
    for (const char *s : {"1101", "1", "0", "01", "10", "11", "0101", "11011011", "3101"})
        strict += record_conversion(s).strict_line;
    const std::string hestergrove = expected_file("Hestergrove");
    // Only the conversion lines are compared, cut from the first of them up to the next tick line.
    // If the opening text is absent, substr throws and the test fails.
    const std::size_t from = hestergrove.find("The decimal value of");
    const std::size_t to = hestergrove.find("The time tick", from);
    EXPECT_EQ(strict, hestergrove.substr(from, to - from));
}

TEST(RecordConversion, ReadsFromTheRightAndStopsTheStrictRule)
{
    // Digits are recorded from the right while position counts from the left, so digits[0] is at
    // position 3. The lenient total is 1 + 0 + 4 = 5 with the 3 adding nothing; the strict result
    // turns to -1 there.
    const ConversionRun foreign = record_conversion("3101");
    ASSERT_EQ(foreign.digits.size(), 4u);
    EXPECT_EQ(foreign.digits[0].position, 3u);
    EXPECT_EQ(foreign.digits[2].contribution, 4u);
    EXPECT_EQ(foreign.digits[2].lenient, 5);
    EXPECT_EQ(foreign.digits[3].contribution, 0u);
    EXPECT_EQ(foreign.stop, StrictStop::foreign);
    EXPECT_EQ(foreign.stop_position, 0u);
    EXPECT_EQ(foreign.digits[3].strict, -1);
    EXPECT_EQ(foreign.lenient, 5);
    EXPECT_EQ(foreign.strict, -1);

    const ConversionRun sign = record_conversion("1" + std::string(31, '0'));
    EXPECT_EQ(sign.digits.back().contribution, 0x80000000u);
    // INT32_MIN is written as a difference because 2147483648 does not fit an int. All 32 digits
    // are in range, so the strict rule does not stop.
    EXPECT_EQ(sign.lenient, -2147483647 - 1);
    EXPECT_EQ(sign.stop, StrictStop::none);

    const ConversionRun ones = record_conversion(std::string(32, '1'));
    EXPECT_EQ(ones.strict, -1);
    EXPECT_EQ(ones.stop, StrictStop::none); // -1 here is the value, not a stop

    // Of 34 digits, the 33rd from the right is at position 1. It is a 0, yet it stops the strict
    // rule: length counts, not lost value. Recording goes on to the leading 1, whose place is
    // beyond 32 bits and adds 0.
    const ConversionRun long_one = record_conversion("10" + std::string(32, '0'));
    EXPECT_EQ(long_one.stop, StrictStop::too_long);
    EXPECT_EQ(long_one.stop_position, 1u);
    EXPECT_EQ(long_one.lenient, 0);
    EXPECT_EQ(long_one.digits[33].contribution, 0u);
}

TEST(RecordBinary, ZeroToTenTwentyFourMakePellimoresOutput)
{
    std::string out;
    for (std::int32_t v = 0; v <= 1024; v++)
        out += record_binary(v).line;
    EXPECT_EQ(out, expected_file("Pellimore"));
}

TEST(RecordBinary, DivisionsGiveTheDigitsInReverse)
{
    for (const std::int32_t v : {1, 6, 1024, 2147483647}) {
        // Remainders come lowest digit first, so each goes in at the front: 6 gives 0, 1, 1 and
        // reads 110. Division ends at quotient 0.
        const BinaryRun run = record_binary(v);
        std::string reversed;
        for (const Division &d : run.divisions) {
            EXPECT_EQ(d.quotient * 2 + d.digit, d.dividend);
            reversed.insert(reversed.begin(), static_cast<char>('0' + d.digit));
        }
        EXPECT_EQ(reversed, run.digits) << v;
        EXPECT_EQ(run.divisions.back().quotient, 0) << v;
    }
    // Zero needs no division but still shows one digit, which is why it stays out of the loop
    // above, where back() needs an entry. A negative value gives no digits.
    EXPECT_TRUE(record_binary(0).divisions.empty());
    EXPECT_EQ(record_binary(0).digits, "0");
    EXPECT_EQ(record_binary(-5).digits, "");
}

} // namespace

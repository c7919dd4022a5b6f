// The call frames and the stores to locals that the line traces carry,
// against the test's own working of each function on generated inputs:
// insert_node's recursion is one frame a node of the search path, each
// with that node and the key as its parameters; binary_convert's and
// decimal_convert's locals take, store by store, the values their loops
// must give them (signed, unsigned and pointer values among them).
// Dijkstra's calls, each walked from its driver's lines, are the driver's
// whole run cut in order, each part holding its own call.
#include "avl.h"
#include "binary_convert.h"
#include "capture.h"
#include "decimal_convert.h"
#include "generated_matrix.h"
#include "graph.h"
#include "graph_release.h"
#include "programs.h"
#include "shortest_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{

// The values stored in one local of the frame at depth, in order.
std::vector<std::string> stores(const TracedLines &lines, std::size_t depth,
                                const std::string &declared)
{
    std::vector<std::string> out;
    for (const LocalWrite &w : lines.locals)
        if (w.depth == depth && w.declared() == declared)
            out.push_back(w.value);
    return out;
}

TEST(TracedLocals, InsertNodeHasAFrameForEachNodeOfThePath)
{
    if (!line_traces_built())
        GTEST_SKIP() << "a build without line traces";
    std::mt19937 rng(41);
    for (int list = 0; list < 20; list++) {
        std::vector<std::int32_t> keys;
        for (int i = 0; i < 60; i++)
            keys.push_back(static_cast<std::int32_t>(rng() % 200) - 100);
        const AvlRun run = record_avl(keys);
        for (const AvlStep &step : run.steps) {
            SCOPED_TRACE("key " + std::to_string(step.key) + " of list " + std::to_string(list));
            const TracedLines &lines = step.calls.front().lines;
            // The insert_node frames entered, by depth, and what each was given.
            std::vector<std::size_t> depths;
            for (const FrameChange &f : lines.frames)
                if (f.function != nullptr && std::string(f.function) == "insert_node")
                    depths.push_back(f.depth);
            const std::size_t reached = step.search_path.size() + (step.duplicate ? 0 : 1);
            ASSERT_EQ(depths.size(), reached);
            for (std::size_t d = 0; d < reached; d++) {
                EXPECT_EQ(depths[d], d);
                const std::vector<std::string> node = stores(lines, d, "avl_node * node");
                ASSERT_FALSE(node.empty()) << "depth " << d;
                EXPECT_EQ(node.front(), d < step.search_path.size()
                                            ? "node " + std::to_string(step.search_path[d])
                                            : "nullptr");
                EXPECT_EQ(stores(lines, d, "int32_t key").front(), std::to_string(step.key));
            }
        }
    }
}

TEST(TracedLocals, BinaryConvertsLocalsTakeEachDivision)
{
    if (!line_traces_built())
        GTEST_SKIP() << "a build without line traces";
    std::mt19937 rng(43);
    for (int n = 0; n < 300; n++) {
        const auto v = static_cast<std::int32_t>(n < 20 ? n - 5 : static_cast<std::int32_t>(rng()));
        SCOPED_TRACE(v);
        const BinaryRun run = record_binary(v);
        const TracedLines &lines = run.calls.front().lines;
        std::vector<std::string> values{std::to_string(v)};
        std::vector<std::string> sizes{"0"};
        std::vector<std::string> counters;
        for (std::int64_t left = v, k = 0; left > 0; left /= 2, k++) {
            values.push_back(std::to_string(left / 2));
            sizes.push_back(std::to_string(k + 1));
            counters.push_back(std::to_string(k));
        }
        if (v > 0)
            counters.push_back(std::to_string(counters.size()));
        else if (v < 0)
            counters = {"0"};
        if (v == 0)
            sizes.push_back("1");
        EXPECT_EQ(stores(lines, 0, "int32_t value"), values);
        EXPECT_EQ(stores(lines, 0, "uint32_t size"), sizes);
        EXPECT_EQ(stores(lines, 0, "uint32_t i"), counters);
        std::vector<std::string> copied;
        for (std::size_t j = 0; j <= run.digits.size(); j++)
            copied.push_back(std::to_string(j));
        EXPECT_EQ(stores(lines, 0, "uint32_t j"), copied);
        EXPECT_EQ(stores(lines, 0, "char * text"), std::vector<std::string>{"(address)"});
    }
}

TEST(TracedLocals, DecimalConvertsSumTakesEachBit)
{
    if (!line_traces_built())
        GTEST_SKIP() << "a build without line traces";
    std::mt19937 rng(47);
    for (int n = 0; n < 300; n++) {
        std::string text;
        const std::size_t length = rng() % 40;
        for (std::size_t i = 0; i < length; i++)
            text += "01x"[rng() % 3];
        SCOPED_TRACE(text);
        const ConversionRun run = record_conversion(text);
        const TracedLines &lines = run.calls.front().lines;
        std::vector<std::string> sums{"0"};
        std::vector<std::string> bits{"0"};
        std::uint32_t sum = 0;
        for (std::size_t bit = 0; bit < text.size() && bit < 32; bit++) {
            if (text[text.size() - 1 - bit] == '1') {
                sum += std::uint32_t{1} << bit;
                sums.push_back(std::to_string(sum));
            }
            bits.push_back(std::to_string(bit + 1));
        }
        EXPECT_EQ(stores(lines, 0, "const char * text"), std::vector<std::string>{"text"});
        EXPECT_EQ(stores(lines, 0, "const size_t length"),
                  std::vector<std::string>{std::to_string(text.size())});
        EXPECT_EQ(stores(lines, 0, "uint32_t sum"), sums);
        EXPECT_EQ(stores(lines, 0, "size_t bit"), bits);
    }
}

// Whether the call was made by Marrowfen's driver, whose run is cut.
bool driven(const Call &call)
{
    return std::string(call.driver.path) == "Marrowfen/src/Marrowfen.cpp";
}

// The run's calls in the order they ran, the end's last.
std::vector<const Call *> calls_of(const DijkstraRun &run)
{
    std::vector<const Call *> calls;
    for (const DijkstraStep &step : run.steps)
        for (const Call &call : step.calls)
            calls.push_back(&call);
    for (const Call &call : run.end_calls)
        calls.push_back(&call);
    return calls;
}

// A driven call's part: the driver's frame is the running one where it
// starts, and the call's own is the one frame entered below it.
void expect_part_of_driver(const Call &call)
{
    const TracedLines &part = call.lines;
    std::size_t entered = 0;
    for (const FrameChange &change : part.frames)
        if (change.at > 0 && change.depth == 1 && change.function != nullptr)
            entered++;
    ASSERT_FALSE(part.frames.empty()) << call.text;
    EXPECT_EQ(std::string(part.frames.front().function), "dijkstra") << call.text;
    EXPECT_EQ(entered, 1u) << call.text;
}

TEST(TracedDriver, EachCallIsItsPartOfTheDriversRunInOrder)
{
    if (!line_traces_built())
        GTEST_SKIP() << "a build without line traces";
    std::mt19937 rng(43);
    for (int g = 0; g < 60; g++) {
        SCOPED_TRACE("graph " + std::to_string(g));
        const Matrix matrix = generated_matrix(rng);
        const auto source = static_cast<std::uint32_t>(rng() % matrix.count);
        const DijkstraRun run = record_dijkstra(matrix, source);
        graph_node *graph = make_graph(matrix.weights.data(), matrix.count);
        TracedLines whole;
        printed([&] {
            whole =
                traced_lines([&] { std::free(marrowfen_dijkstra(graph, matrix.count, source)); });
        });
        free_graph(graph, matrix.count);

        std::vector<std::uint32_t> walked;
        for (const Call *call : calls_of(run)) {
            // Every pointer a local holds is one the recorder names, but
            // the allocator's fresh block and its failure message.
            for (const LocalWrite &w : call->lines.locals) {
                if (w.declared() != "void * block" && w.declared() != "const char * message") {
                    EXPECT_NE(w.value, "(address)") << call->text << ": " << w.declared();
                }
            }
            if (!driven(*call))
                continue;
            walked.insert(walked.end(), call->lines.order.begin(), call->lines.order.end());
            expect_part_of_driver(*call);
        }
        EXPECT_EQ(walked, whole.order);

        // A visit's first part begins its iteration of the driver's loop,
        // and from the call after get_shortest_path on the driver's node
        // holds the node visited.
        for (std::size_t k = 1; k < run.steps.size(); k++) {
            const DijkstraStep &step = run.steps[k];
            const TracedLines &first = step.calls.front().lines;
            ASSERT_FALSE(first.loops.empty());
            EXPECT_EQ(first.loops.front().starts.front(), 0u);
            EXPECT_EQ(first.loops.front().first, k - 1) << "step " << k;
            EXPECT_EQ(stores(step.calls[2].lines, 0, "const uint32_t node"),
                      std::vector<std::string>{std::to_string(step.node)})
                << "step " << k;
        }
    }
}

} // namespace

// Checks README.md against the code: its output markers are well formed,
// every Mermaid picture in it is the one generated from what the programs
// compute, and the pictures say what the programs do.
#include "Brindlecot.h"
#include "Marrowfen.h"
#include "graph.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Edge = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>; // from, to, weight

// The file's text with CR LF line ends read as LF.
std::string read_file(const char *path)
{
    // Binary mode keeps the stream from translating line ends, so the loop below sees the same
    // bytes on every platform. A file that cannot be opened is reported without stopping the test,
    // and the text comes back empty.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    std::string out;
    // Only a CR directly before an LF is dropped; a lone CR, or one that ends the file, stays.
    for (std::size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

std::vector<std::string> lines_of(const std::string &text)
{
    // Blank lines are kept, so index i is line i + 1 of the file. A final newline adds no empty
    // line after it.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

const std::string &readme()
{
    // The file is read on the first call and shared by the tests, so a failed read is reported in
    // whichever test calls first.
    static const std::string text = read_file(README_FILE);
    return text;
}

// The lines between "<!-- picture: NAME -->" and "<!-- end of picture: NAME -->",
// each with its newline; fails the test unless the pair is there once.
std::string picture(const std::string &name)
{
    // The newlines on both sides make a marker match only as a whole line.
    const std::string begin = "\n<!-- picture: " + name + " -->\n";
    const std::string end = "\n<!-- end of picture: " + name + " -->\n";
    // The added newline lets a marker on the very first line match as well.
    const std::string text = "\n" + readme();
    const std::size_t from = text.find(begin);
    // The search starts at the opening marker, not past it, because with nothing in between the
    // two markers share a newline. A missing opening marker passes npos on, so one check below
    // covers both.
    const std::size_t to = from == std::string::npos ? from : text.find(end, from);
    if (to == std::string::npos || text.find(begin, from + 1) != std::string::npos) {
        ADD_FAILURE() << "README.md needs the picture " << name << " once, between the lines"
                      << begin << "and" << end;
        return "";
    }
    // The newline that starts the closing marker also ends the last picture line, hence the + 1.
    // With an opening marker of 3 characters at 0 and the closing one found at 4, the length is 4
    // + 1 - 0 - 3 = 2: one character and its newline.
    return text.substr(from + begin.size(), to + 1 - from - begin.size());
}

std::set<Edge> builtin_edges()
{
    std::set<Edge> edges;
    for (std::uint32_t i = 0; i < builtin_count; i++)
        for (std::uint32_t j = 0; j < builtin_count; j++) {
            // Rows are the from node and columns the to node. The edge condition is spelled out
            // here again, so the expected set does not depend on the code that draws the pictures.
            const std::int32_t w = builtin_weights[i * builtin_count + j];
            if (w != 0 && w != -1)
                edges.insert({i, j, w});
        }
    return edges;
}

// Every match of an edge pattern with groups from, weight, to.
std::set<Edge> edges_in(const std::string &text, const std::string &arrow)
{
    // The arrow goes into the pattern as a regular expression, so callers must escape its dots.
    const std::regex pattern("n(\\d+) " + arrow + "\\|(-?\\d+)\\| n(\\d+)");
    std::set<Edge> edges;
    // The text puts the weight between the nodes while an Edge puts it last, so groups 2 and 3
    // change places: n0 -->|7| n2 becomes {0, 2, 7}.
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        edges.insert({static_cast<std::uint32_t>(std::stoul((*m)[1])),
                      static_cast<std::uint32_t>(std::stoul((*m)[3])),
                      static_cast<std::int32_t>(std::stol((*m)[2]))});
    return edges;
}

// One run of Marrowfen's dijkstra from node 0 on the built-in graph.
struct DijkstraRun {
    // This list is indexed by node number, while order is indexed by visiting position.
    std::vector<std::uint32_t> distances;
    std::vector<std::uint32_t> order; // visiting order, read from its path line
};

DijkstraRun marrowfen_from_zero()
{
    graph_node *graph = make_graph(builtin_weights, builtin_count);
    // The visiting order is taken from what dijkstra prints, so its output has to be captured
    // around the call.
    testing::internal::CaptureStdout();
    std::uint32_t *distances = dijkstra(graph, builtin_count, 0);
    const std::string printed = testing::internal::GetCapturedStdout();

    DijkstraRun run;
    run.distances.assign(distances, distances + builtin_count);
    const std::size_t at = printed.find("Path : ");
    EXPECT_NE(at, std::string::npos) << printed;
    if (at != std::string::npos) {
        // The label is 7 characters long. With the label at 10 and the line's end at 22, the 22 -
        // 10 - 7 = 5 characters from 17 on are the node list.
        std::istringstream path(printed.substr(at + 7, printed.find('\n', at) - at - 7));
        for (std::uint32_t node; path >> node;)
            run.order.push_back(node);
    }

    // The distances were copied into run above, so the array can go.
    std::free(distances);
    for (std::uint32_t i = 0; i < builtin_count; i++)
        for (graph_edge *e = graph[i].edges; e != nullptr;) {
            // The link must be read before its edge is freed. The node array goes last because it
            // holds the heads of these lists.
            graph_edge *next = e->next;
            std::free(e);
            e = next;
        }
    std::free(graph);
    return run;
}

// The keys Brindlecot inserts, read from its key table.
std::vector<std::int32_t> brindlecot_keys()
{
    // Taking the keys from the source text makes the tests follow the table when it is edited.
    const std::string source = read_file(BRINDLECOT_MAIN);
    std::smatch table;
    EXPECT_TRUE(
        std::regex_search(source, table, std::regex("builtin_keys\\[\\]\\s*=\\s*\\{([^}]*)\\}")))
        << "no key table in " << BRINDLECOT_MAIN;
    std::vector<std::int32_t> keys;
    // The regex iterator below points into its string, so the group is copied into a variable that
    // outlives the loop. Without a match it is empty and no keys are returned.
    const std::string list = table[1];
    // Every run of digits between the braces counts as a key, so numbers must stay out of comments
    // inside the table.
    const std::regex key("-?\\d+");
    for (std::sregex_iterator m(list.begin(), list.end(), key), end; m != end; ++m)
        keys.push_back(static_cast<std::int32_t>(std::stol(m->str())));
    return keys;
}

TEST(ReadmeMarkers, OutputMarkersNameAProgramAndOpenATextBlock)
{
    std::set<std::string> programs;
    std::istringstream list(DEMO_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');)
        programs.insert(name);

    const std::vector<std::string> lines = lines_of(readme());
    const std::regex marker("<!-- output: (\\w+)( excerpt)? -->");
    for (std::size_t i = 0; i < lines.size(); i++) {
        // The loose test on the line's start picks the candidates and the full pattern then judges
        // them, so a misspelled marker fails instead of being passed over.
        if (lines[i].rfind("<!-- output", 0) != 0)
            continue;
        std::smatch m;
        SCOPED_TRACE("README.md line " + std::to_string(i + 1) + ": " + lines[i]);
        // This must stop the test, because the group used next exists only after a match.
        ASSERT_TRUE(std::regex_match(lines[i], m, marker));
        EXPECT_EQ(programs.count(m[1]), 1u) << "not a program";
        EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "```text")
            << "the next line must open a ```text block";
    }
}

TEST(ReadmeMarkers, EveryMermaidBlockIsAGeneratedPicture)
{
    // These names have to agree with the keys of the generated map in
    // AreTheOnesGeneratedFromTheCode; a new picture is added in both places.
    const std::set<std::string> names = {"graph", "shortest-path-tree", "avl-steps"};
    const std::regex begin("<!-- picture: (.*) -->");
    const std::regex end("<!-- end of picture: (.*) -->");
    const std::vector<std::string> lines = lines_of(readme());
    std::string open; // the picture the line is in, if any
    for (std::size_t i = 0; i < lines.size(); i++) {
        SCOPED_TRACE("README.md line " + std::to_string(i + 1) + ": " + lines[i]);
        std::smatch m;
        if (std::regex_match(lines[i], m, begin)) {
            EXPECT_EQ(open, "") << "a picture starts inside another";
            EXPECT_EQ(names.count(m[1]), 1u) << "no such picture";
            // The newest opening marker becomes the open picture even after a failure, so the next
            // closing marker is compared with it.
            open = m[1];
        } else if (std::regex_match(lines[i], m, end)) {
            EXPECT_EQ(open, m[1].str()) << "ends a picture that is not open";
            open.clear();
        } else if (lines[i].rfind("```mermaid", 0) == 0) {
            EXPECT_NE(open, "") << "a Mermaid block outside the generated pictures goes unchecked";
        }
    }
    EXPECT_EQ(open, "") << "a picture is not closed";
}

// The anchor a hosted Markdown page gives a heading: lower case, blanks as
// hyphens, punctuation dropped.
std::string anchor_of(const std::string &heading)
{
    std::string anchor;
    for (const char c : heading) {
        // The character functions are undefined for negative values, which a plain char can hold.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0)
            anchor += static_cast<char>(std::tolower(u));
        else if (c == ' ' || c == '-')
            anchor += '-';
        else if (c == '_' || u >= 0x80)
            anchor += c;
    }
    return anchor;
}

TEST(ReadmeMarkers, InPageLinksLeadToAHeading)
{
    std::set<std::string> anchors;
    const std::regex heading("#+ (.*)");
    for (const std::string &line : lines_of(readme())) {
        std::smatch m;
        // Any line of number signs, a blank and text counts as a heading, even one inside a code
        // block.
        if (std::regex_match(line, m, heading))
            anchors.insert(anchor_of(m[1]));
    }
    // The match iterators point into this string, so it must be the lasting one that readme
    // returns by reference.
    const std::string &text = readme();
    const std::regex link("\\]\\(#([^)]*)\\)");
    for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m)
        EXPECT_EQ(anchors.count((*m)[1]), 1u) << "no heading for the link #" << (*m)[1];
}

TEST(ReadmePictures, AreTheOnesGeneratedFromTheCode)
{
    const DijkstraRun run = marrowfen_from_zero();
    const std::vector<AvlStep> steps = avl_steps(brindlecot_keys());
    const std::map<std::string, std::string> generated = {
        {"graph", graph_picture(builtin_weights, builtin_count)},
        {"shortest-path-tree", shortest_path_tree_picture(builtin_weights, builtin_count,
                                                          run.distances.data(), run.order)},
        {"avl-steps", avl_steps_picture(steps)},
    };
    // The comparison is exact, blanks and newlines included. On a mismatch the message prints the
    // whole new text, ready to be put between the markers.
    for (const auto &[name, text] : generated)
        EXPECT_EQ(picture(name), text)
            << "README.md's picture " << name << " is stale; it should read:\n"
            << text;
}

TEST(ReadmePictures, GraphShowsTheBuiltinMatrix)
{
    // The picture is read back and compared with the matrix itself, so an error in graph_picture
    // shows even when README.md agrees with its output.
    const std::string text = picture("graph");
    EXPECT_EQ(edges_in(text, "-->"), builtin_edges());
    for (std::uint32_t i = 0; i < builtin_count; i++)
        EXPECT_NE(text.find("n" + std::to_string(i) + "((" + std::to_string(i) + "))"),
                  std::string::npos)
            << "node " << i;
}

TEST(ReadmePictures, ShortestPathTreeShowsTheEdgesThatSetEachDistance)
{
    const DijkstraRun run = marrowfen_from_zero();
    // The source is taken from the front of order further down, which needs at least one entry.
    ASSERT_FALSE(run.order.empty());
    const std::string text = picture("shortest-path-tree");
    const std::set<Edge> thick = edges_in(text, "==>");
    const std::set<Edge> dotted = edges_in(text, "-\\.->");

    std::set<Edge> all = thick;
    all.insert(dotted.begin(), dotted.end());
    EXPECT_EQ(all, builtin_edges()) << "the picture must show every edge of the graph";
    // The sizes add up to that of the union only when no edge is in both sets: 3 thick and 4
    // dotted edges sharing one give 7 against 6.
    EXPECT_EQ(thick.size() + dotted.size(), all.size()) << "an edge is both thick and dotted";

    std::map<std::uint32_t, std::size_t> visited_at;
    for (std::size_t i = 0; i < run.order.size(); i++)
        visited_at[run.order[i]] = i;
    std::map<std::uint32_t, int> parents;
    for (const auto &[u, v, w] : thick) {
        SCOPED_TRACE("tree edge " + std::to_string(u) + " -> " + std::to_string(v));
        parents[v]++;
        // Indexing the map with a missing node would insert it at position 0 and make it look
        // visited, so presence is asserted first.
        ASSERT_TRUE(visited_at.count(u) && visited_at.count(v));
        EXPECT_LT(visited_at[u], visited_at[v]);
        // The sum wraps in unsigned 32-bit arithmetic, as in tree_parents.
        EXPECT_EQ(run.distances[u] + static_cast<std::uint32_t>(w), run.distances[v]);
        // No node visited earlier reaches v as cheaply.
        for (std::size_t i = 0; i < visited_at[u]; i++) {
            const std::uint32_t earlier = run.order[i];
            const std::int32_t we = builtin_weights[earlier * builtin_count + v];
            if (we != 0 && we != -1) {
                EXPECT_NE(run.distances[earlier] + static_cast<std::uint32_t>(we), run.distances[v])
                    << "node " << earlier << " is visited earlier and also gives the distance";
            }
        }
    }
    for (std::uint32_t v = 0; v < builtin_count; v++) {
        const bool is_source = v == run.order.front();
        const bool reached = visited_at.count(v) == 1;
        // Looking up a node without a thick edge yields 0, which is what the source and unreached
        // nodes must have.
        EXPECT_EQ(parents[v], reached && !is_source ? 1 : 0) << "tree edges into node " << v;
        const std::string label =
            run.distances[v] == INF ? "INF" : "dist " + std::to_string(run.distances[v]);
        // The closing quote and brackets are part of the search, so a distance of 1 is not found
        // inside 12.
        EXPECT_NE(text.find("n" + std::to_string(v) + "((\"" + std::to_string(v) + "<br/>" + label +
                            "\"))"),
                  std::string::npos)
            << "node " << v << " must be labelled " << label;
    }
}

TEST(ReadmePictures, RotationsReadOffTheShapesAreTheOnesTheAvlRuleAsksFor)
{
    const std::vector<std::int32_t> keys = brindlecot_keys();
    const std::vector<AvlStep> steps = avl_steps(keys);
    ASSERT_EQ(steps.size(), keys.size());
    // Null stands for the empty tree avl_steps starts from. Both methods then judge each insertion
    // from the same recorded tree, so a difference at one step does not carry over to the next.
    TreePtr before;
    for (const AvlStep &step : steps) {
        SCOPED_TRACE("inserting " + std::to_string(step.key) + " gives " + shape(step.tree.get()));
        const Rebalancing &found = step.rebalancing;
        const Rebalancing rule = rebalancing_by_rule(before.get(), step.key);
        EXPECT_EQ(found.error, "");
        EXPECT_EQ(found.duplicate, rule.duplicate);
        EXPECT_STREQ(rotation_name(found.rotation), rotation_name(rule.rotation));
        // Without a rotation these two fields hold only their defaults.
        if (rule.rotation != Rotation::none) {
            EXPECT_EQ(found.at, rule.at);
            EXPECT_EQ(found.lifted, rule.lifted);
        }
        before = clone(step.tree.get());
    }
}

TEST(ReadmePictures, AvlKeysBuildTheTreeTheProgramPrints)
{
    const std::vector<std::int32_t> keys = brindlecot_keys();
    ASSERT_FALSE(keys.empty());
    avl_node *root = nullptr;
    for (std::int32_t key : keys)
        root = insert_node(root, key);
    // Capturing starts after the insertions, so only the output of print_tree is compared.
    testing::internal::CaptureStdout();
    print_tree(root);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string expected = read_file(BRINDLECOT_EXPECTED);
    // The first line of the expected file is skipped. Without any newline, npos + 1 wraps to 0 and
    // the whole text is compared.
    EXPECT_EQ(printed, expected.substr(expected.find('\n') + 1));

    std::vector<avl_node *> pending = {root};
    while (!pending.empty()) {
        avl_node *node = pending.back();
        pending.pop_back();
        if (node == nullptr)
            continue;
        // The children go on the stack before their node is freed, since its links cannot be read
        // afterwards.
        pending.push_back(node->left);
        pending.push_back(node->right);
        std::free(node);
    }
}

} // namespace

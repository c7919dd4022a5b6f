// Mermaid text for the guide's pictures. Node ids are n<number> for graph
// nodes and k<key> for tree nodes (a '-' in a key becomes 'm').
#include "pictures.h"

#include "graph.h"

namespace
{

// Builds Markdown text holding Mermaid flowcharts from weight matrices, distances and recorded AVL
// steps. The graph pictures read the matrix row by row, and the path tree picture first asks
// tree_parents which edge led to which node, then draws those edges thick. The AVL picture writes
// a caption and a fenced chart per step, declares the root itself and leaves the rest to the
// recursive tree_links. Nothing is kept between calls: the strings are built from the arguments
// alone.
bool is_edge(std::int32_t weight)
{
    return weight != 0 && weight != -1;
}

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

// Key -5 gives "km5" and key 5 gives "k5", so the two signs of a number cannot share an id.
std::string node_id(const Tree *tree)
{
    std::string id = number(tree->key);
    if (id[0] == '-')
        id[0] = 'm';
    return "k" + id;
}

std::string node_label(const Tree *tree)
{
    return "[\"" + number(tree->key) + "<br/>height " + number(tree->height) + "\"]";
}

// Writes the links below tree, left before right, so the left child is drawn
// on the left; an only child gets a dotted "−" beside it to show its side.
// The node holding *added, when added is not null, is highlighted.
void tree_links(const Tree *tree, const std::int32_t *added, std::string &out)
{
    // A leaf ends the recursion here, before any gap is drawn; gaps are for nodes with exactly one
    // child.
    const Tree *children[] = {tree->left.get(), tree->right.get()};
    if (children[0] == nullptr && children[1] == nullptr)
        return;
    for (int side = 0; side < 2; side++) {
        const Tree *child = children[side];
        if (child == nullptr) {
            // The placeholder's id is the parent's id plus l or r, such as k5l. Ids from node_id
            // end in a digit, so it cannot clash with a real node. The gap class has to be defined
            // by the caller's chart.
            out += "    " + node_id(tree) + " -.- " + node_id(tree) + (side == 0 ? "l" : "r") +
                   "[\"−\"]:::gap\n";
            continue;
        }
        out += "    " + node_id(tree) + " --> " + node_id(child) + node_label(child);
        out += added != nullptr && child->key == *added ? ":::added\n" : "\n";
    }
    // Both links of this node are written before either subtree, which keeps the two siblings next
    // to each other in the text and so in left-to-right order.
    for (const Tree *child : children)
        if (child != nullptr)
            tree_links(child, added, out);
}

} // namespace

std::vector<std::int32_t> tree_parents(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order)
{
    std::vector<std::int32_t> parents(count, -1);
    // Starts at 1 because order[0] is the source, which keeps its -1. The entries of order must be
    // below count, as they index the matrix and the distances.
    for (std::size_t i = 1; i < order.size(); i++) {
        const std::uint32_t v = order[i];
        // Candidates are limited to nodes visited before v, so following parents goes back through
        // order and cannot form a cycle.
        for (std::size_t j = 0; j < i; j++) {
            const std::uint32_t u = order[j];
            const std::int32_t w = weights[static_cast<std::size_t>(u) * count + v];
            // The same wrapping 32-bit sum the relaxation step computes.
            const std::uint32_t through_u = distances[u] + static_cast<std::uint32_t>(w);
            // With distances[u] = 5 and w = -2 the cast gives 4294967294 and the sum wraps to 3,
            // as wanted. The INF test keeps a node without a distance from becoming a parent
            // through a chance match. On a tie the break keeps the earliest visited node.
            if (is_edge(w) && distances[u] != INF && through_u == distances[v]) {
                parents[v] = static_cast<std::int32_t>(u);
                break;
            }
        }
    }
    return parents;
}

std::string graph_picture(const std::int32_t *weights, std::uint32_t count)
{
    std::string out = "```mermaid\nflowchart LR\n";
    // Nodes are declared before the edges, so one without edges still appears, and they are
    // introduced in number order.
    for (std::uint32_t i = 0; i < count; i++)
        out += "    n" + number(i) + "((" + number(i) + "))\n";
    // Every ordered pair is looked at, so an edge stored in both directions gives two arrows, and
    // a weight on the diagonal gives a loop.
    for (std::uint32_t i = 0; i < count; i++)
        for (std::uint32_t j = 0; j < count; j++) {
            const std::int32_t w = weights[static_cast<std::size_t>(i) * count + j];
            if (is_edge(w))
                out += "    n" + number(i) + " -->|" + number(w) + "| n" + number(j) + "\n";
        }
    return out + "```\n";
}

std::string shortest_path_tree_picture(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order)
{
    // A parent is set only over an existing edge, so the edge loop below is sure to meet it and
    // draw it thick.
    const std::vector<std::int32_t> parents = tree_parents(weights, count, distances, order);
    std::string out = "```mermaid\nflowchart LR\n";
    // Distances are unsigned 32-bit and widen to 64 bits in number, so large ones don't print as
    // negative.
    for (std::uint32_t i = 0; i < count; i++)
        out += "    n" + number(i) + "((\"" + number(i) + "<br/>" +
               (distances[i] == INF ? std::string("INF") : "dist " + number(distances[i])) +
               "\"))\n";
    for (std::uint32_t i = 0; i < count; i++)
        for (std::uint32_t j = 0; j < count; j++) {
            // The parent test compares with i, which is at least 0, so a parent of -1 matches no
            // row and the edges into such a node are dotted.
            const std::int32_t w = weights[static_cast<std::size_t>(i) * count + j];
            if (is_edge(w))
                out += "    n" + number(i) +
                       (parents[j] == static_cast<std::int32_t>(i) ? " ==>|" : " -.->|") +
                       number(w) + "| n" + number(j) + "\n";
        }
    return out + "```\n";
}

std::string avl_steps_picture(const std::vector<AvlStep> &steps)
{
    std::string out;
    for (std::size_t i = 0; i < steps.size(); i++) {
        const AvlStep &step = steps[i];
        const Rebalancing &r = step.rebalancing;
        if (i > 0)
            out += "\n";
        out += "**" + number(static_cast<std::int64_t>(i + 1)) + ". Insert " + number(step.key);
        if (r.duplicate)
            out += " again**: already in the tree, nothing changes.";
        else if (r.rotation == Rotation::none)
            out += "**: no rotation needed.";
        else
            out += std::string("**: `") + rotation_name(r.rotation) + "` at " + number(r.at) +
                   " lifts " + number(r.lifted) + " into the place of " + number(r.at) + ".";
        out += " Tree: " + shape(step.tree.get()) + ".\n\n";

        // A repeated key adds no node, so a null pointer turns the highlight off. Otherwise it
        // points into the step, which outlives its use here.
        const std::int32_t *added = r.duplicate ? nullptr : &step.key;
        out += "```mermaid\nflowchart TB\n";
        out += "    classDef added fill:#fde68a,stroke:#92400e,color:#000\n";
        out += "    classDef gap fill:none,stroke:none\n";
        const Tree *root = step.tree.get();
        // This branch closes the fence itself because it skips the closing line at the end of the
        // loop.
        if (root == nullptr) {
            out += "    empty[\"empty tree\"]\n```\n";
            continue;
        }
        // tree_links labels a node on the link that leads to it. No link leads to the root, so its
        // label and highlight are written here, which also makes a one-node tree visible.
        out += "    " + node_id(root) + node_label(root) +
               (added != nullptr && root->key == *added ? ":::added\n" : "\n");
        tree_links(root, added, out);
        out += "```\n";
    }
    return out;
}

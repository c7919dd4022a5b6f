// The AVL steps recorded from Brindlecot's own insert_node and rotations.
// Before each insertion the recorder reads the search path; the AVL rule
// along it names the rotation (the lowest node whose subtrees now differ in
// height by 2; single when the key turned the same way twice from there,
// double otherwise); Brindlecot's rotation function applied to a copy of
// the path confirms it against the tree insert_node made. O(log n) a key.
#include "avl.h"

#include "Brindlecot.h"
#include "capture.h"
#include "json.h"

#include <cstddef>
#include <cstdlib>
#include <map>

const char *rotation_name(Rotation rotation)
{
    switch (rotation) {
    case Rotation::single_left:
        return "single_rotate_left";
    case Rotation::single_right:
        return "single_rotate_right";
    case Rotation::double_left:
        return "double_rotate_left";
    case Rotation::double_right:
        return "double_rotate_right";
    case Rotation::none:
        break;
    }
    return "none";
}

void release_tree(avl_node *root)
{
    if (root == nullptr)
        return;
    release_tree(root->left);
    release_tree(root->right);
    std::free(root);
}

namespace
{

std::int32_t height_of(const avl_node *node)
{
    return node == nullptr ? -1 : node->height;
}

std::int64_t key_of(const avl_node *node)
{
    return node == nullptr ? no_key : node->key;
}

NodeState state_of(const avl_node *node)
{
    return {node->key, node->height, key_of(node->left), key_of(node->right)};
}

bool same_state(const NodeState &a, const NodeState &b)
{
    return a.key == b.key && a.height == b.height && a.left == b.left && a.right == b.right;
}

avl_node *toward(const avl_node *node, std::int32_t key)
{
    return key < node->key ? node->left : node->right;
}

// The rotation the AVL rule asks for when key, not in the tree, is added
// below the last node of path, and the heights the path's nodes take from
// the new leaf up to that rotation.
struct RuleRotation {
    Rotation rotation = Rotation::none;
    std::size_t at = 0; // index in path of the node rotated
    std::vector<std::int32_t> heights;
};

RuleRotation rule_rotation(const std::vector<avl_node *> &path, std::int32_t key)
{
    RuleRotation rule;
    rule.heights.assign(path.size(), 0);
    std::int32_t below = 0; // the height of the subtree that took the key
    for (std::size_t i = path.size(); i-- > 0;) {
        const avl_node *node = path[i];
        const bool left = key < node->key;
        const std::int32_t other = height_of(left ? node->right : node->left);
        rule.heights[i] = (below > other ? below : other) + 1;
        if (below - other == 2) {
            // below >= 1, so the key went on below the child path[i + 1].
            const bool same_turn = left ? key < path[i + 1]->key : key > path[i + 1]->key;
            rule.rotation = left ? (same_turn ? Rotation::single_left : Rotation::double_left)
                                 : (same_turn ? Rotation::single_right : Rotation::double_right);
            rule.at = i;
            return rule;
        }
        below = rule.heights[i];
    }
    return rule;
}

avl_node *rotate(avl_node *node, Rotation rotation)
{
    switch (rotation) {
    case Rotation::single_left:
        return single_rotate_left(node);
    case Rotation::single_right:
        return single_rotate_right(node);
    case Rotation::double_left:
        return double_rotate_left(node);
    case Rotation::double_right:
        return double_rotate_right(node);
    case Rotation::none:
        break;
    }
    return node;
}

bool is_copy(const avl_node *node, const std::vector<avl_node> &copies)
{
    for (const avl_node &copy : copies)
        if (node == &copy)
            return true;
    return false;
}

// Whether the tree insert_node made (made) has the shape and heights of the
// copies after the rule's rotation (expected). Below the copies both point
// at the same untouched subtrees.
bool same_subtree(const avl_node *expected, const avl_node *made,
                  const std::vector<avl_node> &copies)
{
    if (!is_copy(expected, copies))
        return expected == made;
    return made != nullptr && expected->key == made->key && expected->height == made->height &&
           same_subtree(expected->left, made->left, copies) &&
           same_subtree(expected->right, made->right, copies);
}

// Copies of the path from index at down, with the new leaf below them and
// the heights of a plain leaf insertion, ready for Brindlecot's rotation.
std::vector<avl_node> path_copies(const std::vector<avl_node *> &path, std::int32_t key,
                                  const RuleRotation &rule)
{
    std::vector<avl_node> copies;
    copies.reserve(path.size() - rule.at + 1); // the links below point into it
    for (std::size_t i = rule.at; i < path.size(); i++) {
        copies.push_back(*path[i]);
        copies.back().height = rule.heights[i];
    }
    copies.push_back({key, 0, nullptr, nullptr});
    for (std::size_t i = 0; i + 1 < copies.size(); i++)
        (key < copies[i].key ? copies[i].left : copies[i].right) = &copies[i + 1];
    return copies;
}

constexpr const char *brindlecot = "Brindlecot/src/Brindlecot.cpp";
constexpr FunctionPlace inserting{"insert_node", brindlecot};

// The nodes key passes on its way down from root, as they are now; the
// last is the key's own node when it is a duplicate.
std::vector<avl_node *> search(avl_node *root, std::int32_t key, AvlStep &step)
{
    std::vector<avl_node *> path;
    for (avl_node *n = root; n != nullptr; n = toward(n, key)) {
        path.push_back(n);
        step.search_path.push_back(n->key);
        if (key == n->key) {
            step.duplicate = true;
            break;
        }
    }
    return path;
}

// The nodes of path whose height or links the insertion changed, then the
// new node; previous holds them as they were.
void keep_changes(AvlStep &step, const std::vector<avl_node *> &path,
                  const std::vector<NodeState> &before, const avl_node *added)
{
    for (std::size_t i = 0; i < path.size(); i++)
        if (!same_state(before[i], state_of(path[i]))) {
            step.changed.push_back(state_of(path[i]));
            step.previous.push_back(before[i]);
        }
    if (added != nullptr) {
        step.changed.push_back(state_of(added));
        step.previous.push_back({added->key, -1, no_key, no_key});
    }
}

// The calls below insert_node worth naming: a make_node that failed (a
// successful one says nothing insert_node's call does not, and a run of
// many keys stays small), and the rotation.
void name_inner_calls(AvlStep &step)
{
    if (step.failed)
        step.calls.push_back({{"make_node", brindlecot},
                              "make_node(" + std::to_string(step.key) + ")",
                              "null: no memory, the key is left out",
                              inserting});
    if (step.rotation == Rotation::none)
        return;
    const bool single =
        step.rotation == Rotation::single_left || step.rotation == Rotation::single_right;
    step.calls.push_back(
        {{rotation_name(step.rotation), brindlecot},
         std::string(rotation_name(step.rotation)) + (single ? "(k2 = " : "(k3 = ") +
             std::to_string(step.at) + ")",
         std::to_string(step.lifted) + " takes the place of " + std::to_string(step.at),
         inserting});
}

// One call of insert_node, recorded.
AvlStep insert_step(avl_node *&root, std::int32_t key)
{
    AvlStep step;
    step.key = key;
    const std::vector<avl_node *> path = search(root, key, step);
    std::vector<NodeState> before;
    for (const avl_node *n : path)
        before.push_back(state_of(n));
    RuleRotation rule;
    std::vector<avl_node> copies;
    const avl_node *expected = nullptr;
    if (!step.duplicate) {
        rule = rule_rotation(path, key);
        copies = path_copies(path, key, rule);
        expected = rotate(copies.data(), rule.rotation);
    }

    step.calls.push_back(
        {{"insert_node", brindlecot}, "insert_node(root, " + std::to_string(key) + ")", "", {}});
    const avl_node *const old_root = root;
    step.calls.back().lines = traced_lines([&] { root = insert_node(root, key); });
    step.root = key_of(root);
    if (step.duplicate) {
        keep_changes(step, path, before, nullptr);
        if (!step.changed.empty() || root != old_root)
            step.error = "the key was present, yet the tree changed";
        step.calls.back().result = "the key is there: nothing changes";
        return step;
    }

    const avl_node *added = root;
    while (added != nullptr && added->key != key)
        added = toward(added, key);
    step.failed = added == nullptr;
    if (!step.failed) {
        step.rotation = rule.rotation;
        if (rule.rotation != Rotation::none) {
            step.at = path[rule.at]->key;
            step.lifted = expected->key;
        }
        const avl_node *made = rule.at == 0 ? root : toward(path[rule.at - 1], key);
        if (!same_subtree(expected, made, copies))
            step.error = std::string("the AVL rule asks for ") + rebalancing_text(step) +
                         ", yet insert_node's tree differs";
    }
    keep_changes(step, path, before, added);
    name_inner_calls(step);
    return step;
}

} // namespace

AvlRun record_avl(const std::vector<std::int32_t> &keys)
{
    AvlRun run;
    avl_node *root = nullptr;
    // The tree's nodes by address. The one node an insertion allocates is
    // followed from the store that links it: make_node's own stores, made
    // before anything points at it, are not among its writes.
    std::map<std::uintptr_t, const avl_node *> nodes;
    std::int32_t new_key = 0;
    line_trace_name_pointers([&](const LineLocal &local, std::uintptr_t address) {
        const auto found = nodes.find(address);
        if (found != nodes.end())
            return "node " + std::to_string(found->second->key);
        return std::string(local.type).find("avl_node") != std::string::npos
                   ? "node " + std::to_string(new_key) + " (new)"
                   : std::string();
    });
    line_trace_name_stores([&](std::uintptr_t address, std::string &slot, std::string &value) {
        auto at = nodes.upper_bound(address);
        if (at == nodes.begin())
            return false;
        const avl_node *n = (--at)->second;
        const std::uintptr_t offset = address - at->first;
        if (offset >= sizeof(avl_node))
            return false;
        const auto link = [&](const avl_node *child) {
            if (child != nullptr)
                nodes.emplace(reinterpret_cast<std::uintptr_t>(child), child);
            return child == nullptr ? std::string("null") : std::to_string(child->key);
        };
        const std::string name = "node " + std::to_string(n->key) + " ";
        if (offset == offsetof(avl_node, height)) {
            slot = name + "height";
            value = std::to_string(n->height);
        } else if (offset == offsetof(avl_node, left)) {
            slot = name + "left";
            value = link(n->left);
        } else if (offset == offsetof(avl_node, right)) {
            slot = name + "right";
            value = link(n->right);
        } else {
            return false;
        }
        return true;
    });
    run.messages = printed([&] {
        for (const std::int32_t key : keys) {
            new_key = key;
            run.steps.push_back(insert_step(root, key));
            // The first node is linked by no store: the driver's root takes it.
            if (root != nullptr)
                nodes.emplace(reinterpret_cast<std::uintptr_t>(root), root);
        }
    });
    line_trace_name_pointers({});
    line_trace_name_stores({});
    run.printed = printed([&] { print_tree(root); });
    release_tree(root);
    return run;
}

// ---- trees rebuilt from the steps ----

void apply_step(AvlTree &tree, const AvlStep &step)
{
    for (const NodeState &node : step.changed)
        tree.nodes[node.key] = node;
    tree.root = step.root;
}

namespace
{

const NodeState *node_at(const AvlTree &tree, std::int64_t key)
{
    if (key == no_key)
        return nullptr;
    const auto found = tree.nodes.find(static_cast<std::int32_t>(key));
    return found == tree.nodes.end() ? nullptr : &found->second;
}

void shape_of(const AvlTree &tree, const NodeState *node, bool heights, std::string &out)
{
    if (node == nullptr) {
        out += empty_subtree;
        return;
    }
    out += std::to_string(node->key);
    if (heights)
        out += ":" + std::to_string(node->height);
    if (node->left == no_key && node->right == no_key)
        return;
    out += " (";
    shape_of(tree, node_at(tree, node->left), heights, out);
    out += ", ";
    shape_of(tree, node_at(tree, node->right), heights, out);
    out += ")";
}

} // namespace

std::string tree_shape(const AvlTree &tree, bool heights)
{
    std::string out;
    shape_of(tree, node_at(tree, tree.root), heights, out);
    return out;
}

// ---- notes ----

std::string rebalancing_text(const AvlStep &step)
{
    if (step.duplicate)
        return "none: duplicate ignored";
    if (step.rotation == Rotation::none)
        return "none";
    return std::string(rotation_name(step.rotation)) + " at " + std::to_string(step.at);
}

namespace
{

// The parts of a step's words that its caption and its note share.
std::string insertion_words(const AvlStep &step)
{
    return "insert " + std::to_string(step.key);
}

constexpr const char *present_words = "already in the tree";
constexpr const char *failure_words = "insert_node could not make the node, the key is left out";

// "single_rotate_right at 10 lifts 20"; a step with a rotation only.
std::string rotation_words(const AvlStep &step)
{
    return std::string(rotation_name(step.rotation)) + " at " + std::to_string(step.at) +
           " lifts " + std::to_string(step.lifted);
}

} // namespace

std::string avl_step_caption(const AvlStep &step)
{
    if (step.duplicate)
        return insertion_words(step) + " again: " + present_words;
    if (step.failed)
        return insertion_words(step) + ": " + failure_words;
    if (step.rotation == Rotation::none)
        return insertion_words(step) + ": no rotation";
    return insertion_words(step) + ": " + rotation_words(step);
}

std::string avl_step_note(const AvlStep &step)
{
    std::string out = insertion_words(step) + ": ";
    if (step.search_path.empty()) {
        out += "the tree was empty";
    } else {
        out += "path";
        for (const std::int32_t k : step.search_path)
            out += " " + std::to_string(k);
    }
    if (step.duplicate)
        out += std::string("; ") + present_words + ", nothing changes";
    else if (step.failed)
        out += std::string("; ") + failure_words;
    else if (step.rotation != Rotation::none)
        out += "; " + rotation_words(step);
    if (!step.error.empty())
        out += "; recorder error: " + step.error;
    return out;
}

std::string avl_lines_note()
{
    return "(print_tree writes its lines once every key is in)";
}

std::string avl_trace(const AvlRun &run, CallDetail detail)
{
    std::string out;
    AvlTree tree;
    for (const AvlStep &step : run.steps) {
        apply_step(tree, step);
        out += "# " + avl_step_note(step);
        out += step.duplicate ? "\n" : "; tree " + tree_shape(tree, true) + "\n";
        if (detail != CallDetail::none)
            out += call_lines(step.calls, detail == CallDetail::lines);
    }
    return out + run.messages + "# print_tree of the final tree\n" + run.printed;
}

// ---- JSON ----

namespace
{

std::string json_key(std::int64_t key)
{
    return key == no_key ? "null" : json_number(key);
}

std::string json_node(const NodeState &n)
{
    return "[" + json_number(n.key) + "," + json_number(n.height) + "," + json_key(n.left) + "," +
           json_key(n.right) + "]";
}

std::string json_step(const AvlStep &s)
{
    const bool rotated = s.rotation != Rotation::none;
    // Each node as it was before a rotation, for its links before and
    // after; other steps only add a leaf and heights, which the page reads
    // off the tree of the step before.
    JsonObject step;
    step.add("key", json_number(s.key))
        .add("path", json_ints(s.search_path))
        .add("duplicate", s.duplicate ? "true" : "false")
        .add("failed", s.failed ? "true" : "false")
        .add("rotation", rotated ? json_string(rotation_name(s.rotation)) : "null")
        .add("at", rotated ? json_number(s.at) : "null")
        .add("lifted", rotated ? json_number(s.lifted) : "null")
        .add("rebalancing", json_string(rebalancing_text(s)))
        .add("root", json_key(s.root))
        .add("changed", json_array(s.changed, json_node))
        .add("calls", json_calls(s.calls))
        .add("note", json_string(avl_step_note(s)))
        .add("caption", json_string(avl_step_caption(s)));
    if (rotated)
        step.add("previous", json_array(s.previous, [](const NodeState &n) {
                     return n.height < 0 ? std::string("null") : json_node(n);
                 }));
    return step.done();
}

} // namespace

std::string avl_json(const AvlRun &run)
{
    return JsonObject()
        .add("ok", "true")
        .add("command", json_string("avl"))
        .add("steps", json_array(run.steps, json_step))
        .add("messages", json_string(run.messages))
        .add("printed", json_string(run.printed))
        .add("empty", json_string(empty_subtree))
        .add("linesNote", json_string(avl_lines_note()))
        .done();
}

// ---- pictures ----

namespace
{

// Mermaid ids: k<key>, a '-' in a key written as 'm'.
std::string node_id(std::int32_t key)
{
    std::string id = std::to_string(key);
    if (id[0] == '-')
        id[0] = 'm';
    return "k" + id;
}

std::string node_label(const NodeState &node)
{
    return "[\"" + std::to_string(node.key) + "<br/>height " + std::to_string(node.height) + "\"]";
}

// The links below node, left before right, so the left child is drawn on
// the left; an only child gets a dotted "−" beside it to show its side. The
// node holding added (no_key for none) is highlighted.
void tree_links(const AvlTree &tree, const NodeState &node, std::int64_t added, std::string &out)
{
    const NodeState *children[] = {node_at(tree, node.left), node_at(tree, node.right)};
    if (children[0] == nullptr && children[1] == nullptr)
        return;
    for (int side = 0; side < 2; side++) {
        const NodeState *child = children[side];
        if (child == nullptr) {
            out += "    " + node_id(node.key) + " -.- " + node_id(node.key) +
                   (side == 0 ? "l" : "r") + "[\"" + empty_subtree + "\"]:::gap\n";
            continue;
        }
        out += "    " + node_id(node.key) + " --> " + node_id(child->key) + node_label(*child);
        out += child->key == added ? ":::added\n" : "\n";
    }
    for (const NodeState *child : children)
        if (child != nullptr)
            tree_links(tree, *child, added, out);
}

} // namespace

std::string avl_pictures(const AvlRun &run)
{
    std::string out;
    AvlTree tree;
    for (std::size_t i = 0; i < run.steps.size(); i++) {
        const AvlStep &step = run.steps[i];
        apply_step(tree, step);
        if (i > 0)
            out += "\n";
        out += "**" + std::to_string(i + 1) + ". Insert " + std::to_string(step.key);
        if (step.duplicate)
            out += " again**: already in the tree, nothing changes.";
        else if (step.rotation == Rotation::none)
            out += "**: no rotation needed.";
        else
            out += std::string("**: `") + rotation_name(step.rotation) + "` at " +
                   std::to_string(step.at) + " lifts " + std::to_string(step.lifted) +
                   " into the place of " + std::to_string(step.at) + ".";
        out += " Tree: " + tree_shape(tree, false) + ".\n\n";

        const std::int64_t added = step.duplicate || step.failed ? no_key : step.key;
        out += "```mermaid\nflowchart TB\n";
        out += "    classDef added fill:#fde68a,stroke:#92400e,color:#000\n";
        out += "    classDef gap fill:none,stroke:none\n";
        const NodeState *root = node_at(tree, tree.root);
        if (root == nullptr) {
            out += "    empty[\"empty tree\"]\n```\n";
            continue;
        }
        out += "    " + node_id(root->key) + node_label(*root) +
               (root->key == added ? ":::added\n" : "\n");
        tree_links(tree, *root, added, out);
        out += "```\n";
    }
    return out;
}

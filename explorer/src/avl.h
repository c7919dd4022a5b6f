// Brindlecot's AVL tree on the learner's keys, one insert_node call a step.
// Each step names the rotation the AVL rule asks for, confirms it with
// Brindlecot's own rotation function, and keeps only the nodes whose key,
// height or links changed; a tree of any step is rebuilt from the steps up
// to it. Also the notes, the trace, the page's JSON and the guide's
// pictures, all made from those records.
#ifndef EXPLORER_AVL_H
#define EXPLORER_AVL_H

#include "calls.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class Rotation { none, single_left, single_right, double_left, double_right };

// The name of the Brindlecot function that performs the rotation, or "none".
const char *rotation_name(Rotation rotation);

constexpr std::int64_t no_key = INT64_MIN; // an empty link

// One node as the tree holds it after a step: its key, height and the keys
// of its children (no_key for an empty link).
struct NodeState {
    std::int32_t key = 0;
    std::int32_t height = 0;
    std::int64_t left = no_key;
    std::int64_t right = no_key;
};

// What one insertion did.
struct AvlStep {
    std::int32_t key = 0;
    std::vector<std::int32_t> search_path; // the keys the key passed on its way down
    bool duplicate = false;                // the key was present: nothing changed
    bool failed = false;                   // insert_node could not make the node
    Rotation rotation = Rotation::none;
    std::int32_t at = 0;     // key of the node the rotation was made at
    std::int32_t lifted = 0; // key of the node that took its place
    std::int64_t root = no_key;
    std::vector<NodeState> changed;  // every node that is new or changed, in path order
    std::vector<NodeState> previous; // the same nodes before the step (key only for the new one)
    std::vector<Call> calls;
    std::string error; // set when insert_node's tree is not what the rule made
};

struct AvlRun {
    std::vector<AvlStep> steps;
    std::string messages; // what insert_node wrote (only when a node could not be made)
    std::string printed;  // print_tree's lines of the final tree
};

struct avl_node;

// Frees every node of a tree insert_node built; root may be null. O(n).
void release_tree(avl_node *root);

// Inserts keys one by one with insert_node and records every step. The tree
// insert_node builds is released before it returns. O(n log n) for n keys.
AvlRun record_avl(const std::vector<std::int32_t> &keys);

// A tree rebuilt from steps: the last state of every node, and the root.
struct AvlTree {
    std::map<std::int32_t, NodeState> nodes;
    std::int64_t root = no_key;
};

// Brings tree from the step before step to step.
void apply_step(AvlTree &tree, const AvlStep &step);

// The mark of an empty subtree in the notes' tree shapes: U+2212, the minus
// sign.
constexpr const char *empty_subtree = "−";

// The tree as "root (left, right)", a leaf as its key alone and an empty
// subtree as empty_subtree; with heights, every key is followed by
// ":height".
std::string tree_shape(const AvlTree &tree, bool heights);

// The rebalancing in the words of Brindlecot's table: "none", "none:
// duplicate ignored", or the rotation's function and the key it was made
// at, as "single_rotate_right at 50".
std::string rebalancing_text(const AvlStep &step);

// A step's headline: "insert 30: single_rotate_right at 10 lifts 20",
// "insert 25: no rotation", "insert 20 again: already in the tree".
std::string avl_step_caption(const AvlStep &step);

// What a step did, in words: the search path and the rotation made, in the
// caption's words.
std::string avl_step_note(const AvlStep &step);

// When print_tree's lines come: "(print_tree writes its lines once every
// key is in)".
std::string avl_lines_note();

// Each step's note and tree (and with calls, its calls), then print_tree's
// lines.
std::string avl_trace(const AvlRun &run, CallDetail detail);

// The run as the page reads it: per step its fields and changed nodes.
std::string avl_json(const AvlRun &run);

// The guide's pictures: per step a caption naming the rotation and the tree
// with every node's height.
std::string avl_pictures(const AvlRun &run);

#endif

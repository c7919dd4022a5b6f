// The step recorder: runs the programs' own functions on the learner's data
// and keeps what each step did, with the programs' own output lines.
//   shortest paths: the graph module's step functions from any source;
//   AVL: Brindlecot's insert_node, key by key;
//   conversions: both decimal_convert rules and Pellimore's binary_convert.
#ifndef EXPLORER_RECORDER_H
#define EXPLORER_RECORDER_H

#include "readers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---- shortest paths ----

// What one call of init_distance_map or update_distance did to one edge.
enum class Relaxation {
    lowered,     // the target's distance went down
    visited,     // the target is visited: never lowered again
    not_shorter, // the candidate is not below the target's distance
    past_inf,    // the sum would carry past INF, so it lowers nothing
};

// The name of an outcome as the traces write it.
const char *relaxation_name(Relaxation relaxation);

struct EdgeStep {
    std::uint32_t from = 0;
    std::uint32_t target = 0;
    std::int32_t weight = 0;
    std::uint32_t before = 0; // the target's distance before the call
    std::uint32_t after = 0;  // and after it
    Relaxation outcome = Relaxation::lowered;
};

enum class DijkstraStepKind { seed, visit };

// The seeding from the source, or one visit, with the state after it.
struct DijkstraStep {
    DijkstraStepKind kind = DijkstraStepKind::seed;
    std::uint32_t node = 0; // the source, or the node selected and visited
    std::vector<EdgeStep> edges;
    std::vector<std::uint32_t> distances;
    std::vector<std::int32_t> visited;
    std::vector<std::int32_t> path;
    std::string block; // print_distance's block of the distances
};

struct DijkstraRun {
    Matrix matrix;
    std::uint32_t source = 0;
    std::string graph_listing; // print_graph's lines
    std::vector<DijkstraStep> steps;
    bool no_candidate = false; // the loop ended at the no-candidate result
    std::vector<std::uint32_t> distances;
    std::vector<std::uint32_t> order; // the visiting order, the source first
    std::string path_plain;           // Marrowfen's print_path block
    std::string path_arrows;          // Quillstep's print_path block
};

// Runs the graph module's steps on matrix from source (below its count).
DijkstraRun record_dijkstra(const Matrix &matrix, std::uint32_t source);

// ---- AVL ----

// A copy of an AVL tree's keys, heights and links that owns its nodes, so a
// step's tree survives the insertions after it.
struct Tree {
    std::int32_t key = 0;
    std::int32_t height = 0;
    std::unique_ptr<Tree> left;
    std::unique_ptr<Tree> right;
};
using TreePtr = std::unique_ptr<Tree>;

// Copies a Tree (null for an empty one).
TreePtr clone(const Tree *tree);

// The height of tree counted from its links (-1 for an empty one), not
// read from its height fields, which a plain leaf insertion leaves stale.
std::int32_t tree_height(const Tree *tree);

// Adds key below tree as a plain leaf, without rebalancing; false when the
// key is already there.
bool insert_leaf(TreePtr &tree, std::int32_t key);

// The shape as "root (left, right)", a leaf as its key alone and an empty
// subtree as "−"; heights left out.
std::string shape(const Tree *tree);

// The same with every key followed by ":height".
std::string shape_with_heights(const Tree *tree);

enum class Rotation { none, single_left, single_right, double_left, double_right };

// The name of the Brindlecot function that performs the rotation.
const char *rotation_name(Rotation rotation);

// What one insertion did to the tree.
struct Rebalancing {
    bool duplicate = false; // the key was present: nothing changed
    Rotation rotation = Rotation::none;
    std::int32_t at = 0;     // key of the node the rotation was made at
    std::int32_t lifted = 0; // key of the node that took its place
    std::string error;       // set when no single rotation explains the shapes
};

// The rebalancing in the words of Brindlecot's table: "none", "none:
// duplicate ignored", or the rotation's function and the key it was made at,
// as "single_rotate_right at 50".
std::string rebalancing_text(const Rebalancing &rebalancing);

// Finds the one rotation, made with Brindlecot's rotation functions at one
// node of the key's search path, that turns before with key added as a
// plain leaf into after. Sets error when none or more than one does.
Rebalancing rebalancing_from_shapes(const Tree *before, std::int32_t key, const Tree *after);

// One insertion: the key, the keys it passed on its way down, what it did,
// and the tree after it.
struct AvlStep {
    std::int32_t key = 0;
    std::vector<std::int32_t> search_path;
    Rebalancing rebalancing;
    TreePtr tree;
};

struct AvlRun {
    std::vector<AvlStep> steps;
    std::string printed; // print_tree's lines of the final tree
};

// Inserts keys one by one with insert_node and records every step. The tree
// insert_node builds is released before it returns.
AvlRun record_avl(const std::vector<std::int32_t> &keys);

// ---- conversions ----

// One character of a string, read from the right as decimal_convert reads it.
struct DigitStep {
    std::size_t position = 0; // index in the string
    char character = 0;
    std::size_t bit = 0;
    std::uint32_t contribution = 0; // what the lenient rule added
    std::int32_t lenient = 0;       // the lenient value of the characters read so far
    std::int32_t strict = 0;        // the strict value of them, -1 once it stopped
};

enum class StrictStop { none, foreign, too_long };

struct ConversionRun {
    std::string text;
    std::vector<DigitStep> digits;
    std::int32_t lenient = 0; // Wendlecrest's result
    std::int32_t strict = 0;  // Hestergrove's result
    StrictStop stop = StrictStop::none;
    std::size_t stop_position = 0; // index of the character the strict rule stopped at
    std::string lenient_line;      // Wendlecrest's output line
    std::string strict_line;       // Hestergrove's output line
};

// Converts text with both decimal_convert rules, character by character.
ConversionRun record_conversion(const std::string &text);

// One division of binary_convert.
struct Division {
    std::int32_t dividend = 0;
    std::int32_t quotient = 0;
    std::int32_t digit = 0; // the remainder, as binary_convert stored it
};

struct BinaryRun {
    std::int32_t value = 0;
    std::vector<Division> divisions; // empty for 0 and for a negative value
    std::string digits;              // binary_convert's string
    bool failed = false;             // binary_convert returned null
    std::string line;                // Pellimore's output line
};

// Converts value with binary_convert and reads its scratch digits.
BinaryRun record_binary(std::int32_t value);

#endif

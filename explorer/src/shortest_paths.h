// Dijkstra's algorithm on the learner's graph, step by step: the graph
// module's own step functions run from any source, and after each step the
// recorder keeps what changed and print_distance's block. Also the notes of
// a step, the trace, the page's JSON and the guide's pictures, all made from
// those records.
#ifndef EXPLORER_SHORTEST_PATHS_H
#define EXPLORER_SHORTEST_PATHS_H

#include "calls.h"
#include "readers.h"

#include <cstdint>
#include <string>
#include <vector>

// What one call of init_distance_map or update_distance did to one edge.
enum class Relaxation {
    lowered,     // the target's distance went down
    visited,     // the target is visited: never lowered again
    not_shorter, // the candidate is not below the target's distance
    past_inf,    // the sum would carry past INF, so it lowers nothing
};

// The outcome's name in the JSON: "lowered", "visited", "not_shorter" or "past_inf".
const char *relaxation_name(Relaxation relaxation);

// The explorer's own rule, for explaining a relaxation that lowered
// nothing: whether from + weight carries past INF in 32 bits.
bool carries_past_inf(std::uint32_t from, std::int32_t weight);

// The explorer's own rule, for explaining a lowered distance: whether
// from + weight, a negative weight, wrapped around below 0.
bool wraps_around(std::uint32_t from, std::int32_t weight);

struct graph_node;

// Frees a graph of count nodes that make_graph built: every edge, then the
// nodes.
void release_graph(graph_node *graph, std::uint32_t count);

struct EdgeStep {
    std::uint32_t from = 0;
    std::uint32_t target = 0;
    std::int32_t weight = 0;
    std::uint32_t before = 0; // the target's distance before the call
    std::uint32_t after = 0;  // and after it
    Relaxation outcome = Relaxation::lowered;
    bool wrapped = false; // the lowered distance is a wrapped-around sum
};

enum class DijkstraStepKind { seed, visit };

// The seeding from the source, or one visit: the calls it made, what
// changed, the three arrays as they are after it, and the block
// print_distance wrote.
struct DijkstraStep {
    DijkstraStepKind kind = DijkstraStepKind::seed;
    std::uint32_t node = 0;     // the source, or the node selected and visited
    std::uint32_t distance = 0; // that node's distance
    std::uint32_t slot = 0;     // the path slot the node was written to
    std::vector<EdgeStep> edges;
    std::vector<Call> calls;
    std::vector<std::uint32_t> distances;
    std::vector<std::int32_t> visited;
    std::vector<std::int32_t> path;
    std::string block;
};

// One edge record as make_graph built it.
struct EdgeRecord {
    std::uint32_t target = 0;
    std::int32_t weight = 0;
};

struct DijkstraRun {
    Matrix matrix;
    std::uint32_t source = 0;
    std::vector<std::vector<EdgeRecord>> lists; // each node's edge list, in list order
    std::string listing;                        // print_graph's lines
    std::vector<DijkstraStep> steps;
    bool no_candidate = false;   // the loop ended at the no-candidate result
    std::vector<Call> end_calls; // the calls that ended the loop and printed the path
    std::vector<std::uint32_t> distances;
    std::vector<std::uint32_t> order; // the visiting order, the source first
    std::string path_plain;           // Marrowfen's print_path block
    std::string path_arrows;          // Quillstep's print_path block
};

// Runs the graph module's steps on matrix from source (below its count), as
// the programs' drivers do. O(count^2).
DijkstraRun record_dijkstra(const Matrix &matrix, std::uint32_t source);

// For each node, its parent in the shortest-path tree: the first node u in
// visiting order, visited before v, with dist[u] + w(u, v) == dist[v] over
// an edge u -> v. -1 for the source and for nodes that were not visited.
std::vector<std::int32_t> tree_parents(const DijkstraRun &run);

// A step's headline: "seed from 0", or "visit 2 at distance 1".
std::string dijkstra_step_caption(const DijkstraStep &step);

// What a step did, in words: its caption, then each edge's outcome.
std::string dijkstra_step_note(const DijkstraStep &step);

// How the loop ended, in words.
std::string dijkstra_end_note(const DijkstraRun &run);

// The headline of the run's end: "the shortest-path tree from 0".
std::string dijkstra_end_caption(const DijkstraRun &run);

// Quillstep's lines with a note before each block and, with calls, the
// calls that made the block.
std::string dijkstra_trace(const DijkstraRun &run, CallDetail detail);

// The run as the page reads it.
std::string dijkstra_json(const DijkstraRun &run);

// A distance in the JSON as print_distance shows it: "INF", or the value
// read as a signed 32-bit number.
std::string json_distance(std::uint32_t distance);

// The guide's pictures of a run: the graph; its shortest-path tree, every
// node with its distance, tree edges thick and the others dotted; both, one
// after the other.
std::string graph_picture(const DijkstraRun &run);
std::string shortest_path_tree_picture(const DijkstraRun &run);
std::string dijkstra_pictures(const DijkstraRun &run);

#endif

// The step recorder. Every value it keeps comes from the programs' own
// functions; it adds only what the functions do not say: why an edge
// changed nothing, which rotation a shape change was, the quotients of
// binary_convert's divisions and where the strict rule stopped.
#include "recorder.h"

#include "Brindlecot.h"
#include "Pellimore.h"
#include "conversions.h"
#include "graph.h"
#include "lines.h"

#include <cstdlib>
#include <cstring>

// Drives the programs' C functions one call at a time and copies what they leave behind into plain
// C++ records. record_dijkstra compares distances before and after each edge, record_avl takes a
// snapshot after each insertion and has rebalancing_from_shapes find the rotation by trying
// candidates, and record_conversion and record_binary run the converters and add the detail per
// digit. The records own their data, so the C blocks are released before a run is returned. Tree
// carries the shapes between these steps, while avl_node is used wherever a program's function
// must act on the tree.
const char *relaxation_name(Relaxation relaxation)
{
    switch (relaxation) {
    case Relaxation::lowered:
        return "lowered";
    case Relaxation::visited:
        return "visited";
    case Relaxation::not_shorter:
        return "not shorter";
    case Relaxation::past_inf:
        return "past INF";
    }
    return "";
}

namespace
{

void release_graph(graph_node *graph, std::uint32_t count)
{
    // count must be the one the graph was made with, since it is the sole bound on the node array.
    for (std::uint32_t i = 0; i < count; i++)
        for (graph_edge *e = graph[i].edges; e != nullptr;) {
            // The link is read before its block is freed, since e must not be touched afterwards.
            graph_edge *next = e->next;
            std::free(e);
            e = next;
        }
    std::free(graph);
}

void keep_state(DijkstraStep &step, const std::uint32_t *distances, const std::int32_t *visited,
                const std::int32_t *path, std::uint32_t count)
{
    // Copies the arrays, because the run goes on writing to the same blocks; without copies all
    // steps would show the final state.
    step.distances.assign(distances, distances + count);
    step.visited.assign(visited, visited + count);
    step.path.assign(path, path + count);
    step.block = distance_block(distances, count);
}

} // namespace

// source must be below matrix.count, as it indexes the arrays directly. The run holds one seed
// step for the source, then one step per node visited after it.
DijkstraRun record_dijkstra(const Matrix &matrix, std::uint32_t source)
{
    DijkstraRun run;
    run.matrix = matrix;
    run.source = source;
    const std::uint32_t count = matrix.count;
    graph_node *graph = make_graph(matrix.weights.data(), count);
    run.graph_listing = graph_lines(graph, count);

    std::uint32_t *distances = allocate_distance(count);
    std::int32_t *visited = allocate_set(count);
    std::int32_t *path = allocate_path(count);
    // The source gets distance 0, its visited mark and its path entry before any edge is looked
    // at, so the seed step already shows it as visited.
    distances[source] = 0;
    visited[source] = 1;
    set_path(path, source);

    DijkstraStep seed;
    seed.kind = DijkstraStepKind::seed;
    seed.node = source;
    // init_distance_map takes the whole edge list in one call, so the earlier values have to be
    // saved first to tell afterwards which edges lowered a distance.
    const std::vector<std::uint32_t> unseeded(distances, distances + count);
    init_distance_map(distances, graph[source].edges);
    for (const graph_edge *e = graph[source].edges; e != nullptr; e = e->next) {
        const std::uint32_t before = unseeded[e->target];
        const std::uint32_t after = distances[e->target];
        seed.edges.push_back({source, e->target, e->weight, before, after,
                              after < before ? Relaxation::lowered : Relaxation::not_shorter});
    }
    keep_state(seed, distances, visited, path, count);
    run.steps.push_back(std::move(seed));

    // Nothing in this loop writes visited or path directly; the marks come from the programs'
    // functions it calls. The checking call comes before the step is built, so when it returns 1
    // the run ends without recording a step for node.
    while (isEmpty(visited, count) == 0) {
        const std::uint32_t node = get_shortest_path(distances, visited, count);
        if (isAllNodeVisited(visited, path, node) == 1) {
            run.no_candidate = true;
            break;
        }
        DijkstraStep step;
        step.kind = DijkstraStepKind::visit;
        step.node = node;
        for (const graph_edge *e = graph[node].edges; e != nullptr; e = e->next) {
            const std::uint32_t t = e->target;
            // Read just before the call, because an earlier edge or step may have changed this
            // distance.
            const std::uint32_t before = distances[t];
            update_distance(distances, visited, node, e);
            const std::uint32_t after = distances[t];
            Relaxation outcome = Relaxation::lowered;
            // The function does not say why it kept a distance, so the reason is worked out in
            // order: a visited target first, then a sum beyond INF, and what remains was not
            // shorter.
            if (after >= before) {
                const auto step_size = static_cast<std::uint32_t>(e->weight);
                if (visited[t] != 0)
                    outcome = Relaxation::visited;
                else if (e->weight > 0 && step_size > INF - distances[node])
                    outcome = Relaxation::past_inf;
                else
                    outcome = Relaxation::not_shorter;
            }
            step.edges.push_back({node, t, e->weight, before, after, outcome});
        }
        keep_state(step, distances, visited, path, count);
        run.steps.push_back(std::move(step));
    }

    run.distances.assign(distances, distances + count);
    // The first -1 ends the visiting order, so order may be shorter than count when some nodes
    // were not reached.
    for (std::uint32_t i = 0; i < count && path[i] != -1; i++)
        run.order.push_back(static_cast<std::uint32_t>(path[i]));
    // Both text blocks are built from path and so must come before it is released.
    run.path_plain = plain_path_block(path, count);
    run.path_arrows = arrow_path_block(path, count);
    std::free(distances);
    free_all(visited, path);
    release_graph(graph, count);
    return run;
}

// ---- AVL ----

namespace
{

// The copy shares no nodes with the C tree, so later insertions cannot alter a recorded step.
// Heights are taken as stored, not worked out again, and so show what the program computed.
TreePtr snapshot(const avl_node *node)
{
    if (node == nullptr)
        return nullptr;
    auto tree = std::make_unique<Tree>();
    tree->key = node->key;
    tree->height = node->height;
    tree->left = snapshot(node->left);
    tree->right = snapshot(node->right);
    return tree;
}

void release(avl_node *node)
{
    if (node == nullptr)
        return;
    // Children go first, since their links are read from the node that is freed last.
    release(node->left);
    release(node->right);
    std::free(node);
}

// A tree of avl_node blocks made with make_node from tree's keys and
// heights; ok turns false when a node cannot be made.
avl_node *to_avl(const Tree *tree, bool &ok)
{
    // Once ok is false, the remaining calls return null without allocating. The caller still gets
    // the part built so far, with null links where nodes are absent, and must release it.
    if (tree == nullptr || !ok)
        return nullptr;
    avl_node *node = make_node(tree->key);
    if (node == nullptr) {
        ok = false;
        return nullptr;
    }
    node->height = tree->height;
    node->left = to_avl(tree->left.get(), ok);
    node->right = to_avl(tree->right.get(), ok);
    return node;
}

// Heights are left out on purpose: insert_leaf does not update them, so a tree it has changed
// could not match a snapshot otherwise.
bool same_shape(const Tree *a, const Tree *b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->key == b->key && same_shape(a->left.get(), b->left.get()) &&
           same_shape(a->right.get(), b->right.get());
}

// The slot depth steps down key's search path from root, or null past its end.
avl_node **path_slot(avl_node **root, std::int32_t key, std::size_t depth)
{
    // Returns the address of the link rather than the node, so that rotate can put a new top into
    // the parent's link. Depth 0 gives root itself, which lets the whole tree get a new root.
    avl_node **slot = root;
    for (std::size_t i = 0; i < depth && *slot != nullptr; i++)
        slot = key < (*slot)->key ? &(*slot)->left : &(*slot)->right;
    return *slot != nullptr ? slot : nullptr;
}

// Must turn the same way as path_slot at every node, equal keys to the right included, so that one
// depth names the same node in both forms of the tree.
const Tree *path_node(const Tree *root, std::int32_t key, std::size_t depth)
{
    const Tree *t = root;
    for (std::size_t i = 0; i < depth && t != nullptr; i++)
        t = key < t->key ? t->left.get() : t->right.get();
    return t;
}

// Applies Brindlecot's function for rotation at *slot when the links it
// needs are there; false otherwise.
bool rotate(avl_node **slot, Rotation rotation)
{
    avl_node *n = *slot;
    switch (rotation) {
    case Rotation::single_left:
        if (n->left == nullptr)
            return false;
        *slot = single_rotate_left(n);
        return true;
    case Rotation::single_right:
        if (n->right == nullptr)
            return false;
        *slot = single_rotate_right(n);
        return true;
    case Rotation::double_left:
        // The first test guards the second, which reads through n->left; the right-hand case below
        // mirrors it.
        if (n->left == nullptr || n->left->right == nullptr)
            return false;
        *slot = double_rotate_left(n);
        return true;
    case Rotation::double_right:
        if (n->right == nullptr || n->right->left == nullptr)
            return false;
        *slot = double_rotate_right(n);
        return true;
    case Rotation::none:
        break;
    }
    return false;
}

// none is left out because the caller rules that case out before trying any of these.
constexpr Rotation every_rotation[] = {Rotation::single_left, Rotation::single_right,
                                       Rotation::double_left, Rotation::double_right};

// Key 5 with only a left leaf 3 gives "5 (3, −)", and with stored heights 1 and 0 it gives "5:1
// (3:0, −)". A leaf is the bare key, without brackets.
std::string shape_of(const Tree *tree, bool heights)
{
    if (tree == nullptr)
        return "−";
    std::string key = std::to_string(tree->key);
    if (heights)
        key += ":" + std::to_string(tree->height);
    if (!tree->left && !tree->right)
        return key;
    return key + " (" + shape_of(tree->left.get(), heights) + ", " +
           shape_of(tree->right.get(), heights) + ")";
}

// tree must not be null. Arrival lines come before the left subtree and height lines after it: for
// 2 with children 1 and 3 the order is arrival 2, arrival 1, height 1, height 2, arrival 3, height
// 3.
void print_lines(const Tree *tree, std::string &out)
{
    out += arrival_line(tree->key);
    if (tree->left)
        print_lines(tree->left.get(), out);
    out += height_line(tree->key, tree->height);
    if (tree->right)
        print_lines(tree->right.get(), out);
}

} // namespace

TreePtr clone(const Tree *tree)
{
    if (tree == nullptr)
        return nullptr;
    auto copy = std::make_unique<Tree>();
    copy->key = tree->key;
    copy->height = tree->height;
    copy->left = clone(tree->left.get());
    copy->right = clone(tree->right.get());
    return copy;
}

// Counts from the links and ignores the stored height, which is out of date after insert_leaf. An
// empty tree is -1 and a leaf 0, so a node with one leaf child has height 1.
std::int32_t tree_height(const Tree *tree)
{
    if (tree == nullptr)
        return -1;
    const std::int32_t left = tree_height(tree->left.get());
    const std::int32_t right = tree_height(tree->right.get());
    return (left > right ? left : right) + 1;
}

// Adds the key as an ordinary search tree would, with no rotation and no change to heights above
// it. A key already present gives false and leaves the tree as it was.
bool insert_leaf(TreePtr &tree, std::int32_t key)
{
    if (!tree) {
        tree = std::make_unique<Tree>();
        tree->key = key;
        return true;
    }
    if (key < tree->key)
        return insert_leaf(tree->left, key);
    if (key > tree->key)
        return insert_leaf(tree->right, key);
    return false;
}

std::string shape(const Tree *tree)
{
    return shape_of(tree, false);
}

std::string shape_with_heights(const Tree *tree)
{
    return shape_of(tree, true);
}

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

std::string rebalancing_text(const Rebalancing &rebalancing)
{
    // Tested first because a duplicate also has no rotation and would otherwise read as a plain
    // "none".
    if (rebalancing.duplicate)
        return "none: duplicate ignored";
    if (rebalancing.rotation == Rotation::none)
        return "none";
    return std::string(rotation_name(rebalancing.rotation)) + " at " +
           std::to_string(rebalancing.at);
}

// Inserts key without balancing and looks for the one rotation that turns this tree into after.
// From 3 (2, −) with key 1 the plain tree is 3 (2 (1, −), −); at 3 the heights are 1 and -1, so
// rotations are tried there, and the one giving 2 (1, 3) is the answer, at 3 and lifting 2.
Rebalancing rebalancing_from_shapes(const Tree *before, std::int32_t key, const Tree *after)
{
    Rebalancing result;
    TreePtr plain = clone(before);
    if (!insert_leaf(plain, key)) {
        result.duplicate = true;
        if (!same_shape(before, after))
            result.error = "the key was present, yet the shape changed";
        return result;
    }
    // The plain insertion already explains the new shape, so the untouched result is returned
    // without a search.
    if (same_shape(plain.get(), after))
        return result;

    // Only a node whose subtrees now differ in height by 2 can need a
    // rotation; trying the four there keeps the search short on big trees.
    int matches = 0;
    // Goes down from the root along the path of key and ends one step past the new leaf. Nodes off
    // this path kept their subtrees, so they need no look.
    for (std::size_t depth = 0; path_node(plain.get(), key, depth) != nullptr; depth++) {
        const Tree *at = path_node(plain.get(), key, depth);
        const std::int32_t lean = tree_height(at->left.get()) - tree_height(at->right.get());
        if (lean != 2 && lean != -2)
            continue;
        for (Rotation rotation : every_rotation) {
            bool ok = true;
            // Each trial needs a fresh copy, because a rotation relinks the nodes in place and
            // would spoil the next attempt.
            avl_node *copy = to_avl(plain.get(), ok);
            avl_node **slot = ok ? path_slot(&copy, key, depth) : nullptr;
            if (slot != nullptr && rotate(slot, rotation)) {
                // After the rotation the slot holds the subtree's new top, so this is the key that
                // moved up. It is read while the copy still exists.
                const std::int32_t lifted = (*slot)->key;
                const TreePtr rotated = snapshot(copy);
                // Compares whole trees, not just the rotated part, so a match accounts for every
                // node.
                if (same_shape(rotated.get(), after)) {
                    matches++;
                    result.rotation = rotation;
                    result.at = at->key;
                    result.lifted = lifted;
                }
            }
            // Comes before the ok test so that a copy left half built is released too. At depth 0
            // the slot is copy itself, so this frees the rotated tree from its new root.
            release(copy);
            if (!ok) {
                result.error = "no memory to try the rotations";
                return result;
            }
        }
    }
    // No match means that no single rotation explains the shape, and more than one leaves the
    // choice open. In the second case the fields keep the last match, so error has to be looked at
    // before they are used.
    if (matches != 1)
        result.error = std::to_string(matches) + " rotations on the path of " +
                       std::to_string(key) + " lead to " + shape(after);
    return result;
}

AvlRun record_avl(const std::vector<std::int32_t> &keys)
{
    AvlRun run;
    avl_node *root = nullptr;
    TreePtr before;
    for (std::int32_t key : keys) {
        AvlStep step;
        step.key = key;
        // Recorded before the insertion, since a rotation may change the path. A new key is not in
        // the list itself, while a key already present is its last entry.
        for (const avl_node *n = root; n != nullptr; n = key < n->key ? n->left : n->right) {
            step.search_path.push_back(n->key);
            if (key == n->key)
                break;
        }
        root = insert_node(root, key);
        step.tree = snapshot(root);
        // Uses the tree before and the tree after, so before must still hold the previous step's
        // shape here; it is replaced on the next line.
        step.rebalancing = rebalancing_from_shapes(before.get(), key, step.tree.get());
        // A separate copy is needed because the step, with its tree, moves into run.steps.
        before = clone(step.tree.get());
        run.steps.push_back(std::move(step));
    }
    // Without keys there is no tree, and print_lines cannot take null; printed then stays as it
    // was made.
    if (before)
        print_lines(before.get(), run.printed);
    release(root);
    return run;
}

// ---- conversions ----

ConversionRun record_conversion(const std::string &text)
{
    ConversionRun run;
    run.text = text;
    const char *c_text = run.text.c_str();
    // The length ends at the first NUL, the same end the C converters see. c_text points into
    // run.text, which must not change while it is in use.
    const std::size_t length = std::strlen(c_text);
    run.lenient = lenient_decimal_convert(c_text);
    run.strict = strict_decimal_convert(c_text);
    run.lenient_line = lenient_line(run.text, run.lenient);
    run.strict_line = strict_line(run.text, run.strict);

    // The value of the last k characters is what each rule gives for the
    // string's tail of length k: the running value after reading k of them.
    std::int32_t previous = 0;
    // Goes from the last character to the first. For "101" the tails "1", "01" and "101" are worth
    // 1, 1 and 5, so the contributions are 1, 0 and 4.
    for (std::size_t bit = 0; bit < length; bit++) {
        const std::size_t position = length - 1 - bit;
        const char c = c_text[position];
        DigitStep digit;
        digit.position = position;
        digit.character = c;
        digit.bit = bit;
        // A pointer into the middle of the string is itself a C string, so the programs' own
        // functions give the value of the tail.
        digit.lenient = lenient_decimal_convert(c_text + position);
        digit.strict = strict_decimal_convert(c_text + position);
        // Subtracts as unsigned because the running value can change sign at bit 31: going from
        // 2147483647 to -2147483648 gives 2147483648, where a signed subtraction would overflow.
        digit.contribution =
            static_cast<std::uint32_t>(digit.lenient) - static_cast<std::uint32_t>(previous);
        previous = digit.lenient;
        // Keeps the first stop met from the right. A character that is no binary digit is tested
        // first, so at bit 32 it counts as foreign rather than too long. The loop goes on
        // afterwards, so digits still covers the whole string.
        if (run.stop == StrictStop::none && (c != '0' && c != '1')) {
            run.stop = StrictStop::foreign;
            run.stop_position = position;
        } else if (run.stop == StrictStop::none && bit >= 32) {
            run.stop = StrictStop::too_long;
            run.stop_position = position;
        }
        run.digits.push_back(digit);
    }
    return run;
}

BinaryRun record_binary(std::int32_t value)
{
    BinaryRun run;
    run.value = value;
    char *digits = binary_convert(value);
    // A failed conversion leaves digits and divisions empty and carries its own line, so callers
    // can tell it by the failed flag.
    if (digits == nullptr) {
        run.failed = true;
        run.line = binary_failure_line(value);
        return run;
    }
    // The string takes a copy, which lets the C block be freed straight away.
    run.digits = digits;
    std::free(digits);
    run.line = binary_line(value, run.digits);
    // The division table is filled for positive values alone; for 0 and negative ones it stays
    // empty.
    if (value > 0) {
        std::int32_t dividend = value;
        // One division per digit: 6 is "110", so the rows are 6 to 3, 3 to 1 and 1 to 0. binary[i]
        // is matched to the division by index, starting with the first.
        for (std::size_t i = 0; i < run.digits.size(); i++) {
            run.divisions.push_back({dividend, dividend / 2, binary[i]});
            dividend /= 2;
        }
    }
    return run;
}

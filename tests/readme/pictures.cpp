// Generates the README's pictures. The rotation of an AVL step is found by
// trying each of the four rotations at each node of the key's search path
// and keeping the one that reproduces the shape insert_node left behind.
#include "pictures.h"

#include "avl_verify.h"
#include "graph.h"

#include <initializer_list>

namespace
{

// Rotation::none is left out because rebalancing_from_shapes settles that case before it tries
// these.
constexpr Rotation every_rotation[] = {Rotation::single_left, Rotation::single_right,
                                       Rotation::double_left, Rotation::double_right};

// Both 0 and -1 stand for no edge in a weight matrix, so an edge of weight -1 cannot be drawn,
// while other negative weights count as edges.
bool is_edge(std::int32_t weight)
{
    return weight != 0 && weight != -1;
}

// The 64-bit parameter holds signed keys and unsigned node numbers and distances alike without
// changing their value.
std::string number(std::int64_t value)
{
    return std::to_string(value);
}

// Adds key as a leaf without rebalancing; false when it is already present.
bool insert_leaf(TreePtr &tree, std::int32_t key)
{
    if (!tree) {
        // The slot is a reference to the parent's link, so filling it attaches the leaf, and an
        // empty tree gets its root the same way. Stored heights above the leaf are not updated, so
        // they are stale afterwards.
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

// Lifts the left child of slot's node into the slot; false when it has none.
bool lift_left(TreePtr &slot)
{
    if (!slot || !slot->left)
        return false;
    // The child has to leave the slot's node first, then its right subtree takes the freed link,
    // and only then can the old node move under it. For example 3 (2 (1, −), −) becomes 2 (1, 3).
    TreePtr child = std::move(slot->left);
    slot->left = std::move(child->right);
    child->right = std::move(slot);
    slot = std::move(child);
    return true;
}

// Lifts the right child of slot's node into the slot; false when it has none.
bool lift_right(TreePtr &slot)
{
    if (!slot || !slot->right)
        return false;
    // The mirror image, with the same order of moves: 1 (−, 2 (−, 3)) becomes 2 (1, 3).
    TreePtr child = std::move(slot->right);
    slot->right = std::move(child->left);
    child->left = std::move(slot);
    slot = std::move(child);
    return true;
}

// Applies the rotation Brindlecot names so; false when the links it needs
// are missing.
bool rotate(TreePtr &slot, Rotation rotation)
{
    switch (rotation) {
    // Left and right name the side of the child that is lifted, not the direction in which the old
    // node sinks.
    case Rotation::single_left:
        return lift_left(slot);
    case Rotation::single_right:
        return lift_right(slot);
    case Rotation::double_left:
        // The first lift raises the grandchild to child, the second raises it into the slot: 3 (1
        // (−, 2), −) goes through 3 (2 (1, −), −) to 2 (1, 3). Once the first succeeds the second
        // has its child, so a false result leaves the tree unchanged.
        return slot && lift_right(slot->left) && lift_left(slot);
    case Rotation::double_right:
        return slot && lift_left(slot->right) && lift_right(slot);
    case Rotation::none:
        break;
    }
    return false;
}

// The slot depth steps down key's search path from root, or null past its end.
TreePtr *path_slot(TreePtr &root, std::int32_t key, std::size_t depth)
{
    // A pointer to the owning link, not to the node, lets the caller replace the whole subtree in
    // place.
    TreePtr *slot = &root;
    // An equal key steps right, so when key is a leaf the path ends just after it. The loop also
    // stops at an empty slot, so a depth that is too large gives null.
    for (std::size_t i = 0; i < depth && *slot; i++)
        slot = key < (*slot)->key ? &(*slot)->left : &(*slot)->right;
    return *slot ? slot : nullptr;
}

std::int32_t height_of(const Tree *tree)
{
    // Counting an empty tree as -1 makes a leaf come out as 0.
    if (tree == nullptr)
        return -1;
    const std::int32_t left = height_of(tree->left.get());
    const std::int32_t right = height_of(tree->right.get());
    return (left > right ? left : right) + 1;
}

std::string node_id(const Tree *tree)
{
    // Ids are built from keys alone, so they are distinct only while each key is in the tree once.
    return "k" + number(tree->key);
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
    const Tree *children[] = {tree->left.get(), tree->right.get()};
    // Past this check at least one child exists, so a node gets at most one gap and a leaf gets
    // none.
    if (children[0] == nullptr && children[1] == nullptr)
        return;
    for (int side = 0; side < 2; side++) {
        const Tree *child = children[side];
        if (child == nullptr) {
            // The suffix keeps the gap's id apart from the node ids: a node 5 with only a right
            // child links to k5l.
            out += "    " + node_id(tree) + " -.- " + node_id(tree) + (side == 0 ? "l" : "r") +
                   "[\"−\"]:::gap\n";
            continue;
        }
        out += "    " + node_id(tree) + " --> " + node_id(child) + node_label(child);
        out += added != nullptr && child->key == *added ? ":::added\n" : "\n";
    }
    for (const Tree *child : children)
        if (child != nullptr)
            tree_links(child, added, out);
}

} // namespace

TreePtr snapshot(const avl_node *node)
{
    if (node == nullptr)
        return nullptr;
    auto tree = std::make_unique<Tree>();
    tree->key = node->key;
    // The height is copied as stored, not recounted, so the pictures show the value the AVL code
    // keeps.
    tree->height = node->height;
    tree->left = snapshot(node->left);
    tree->right = snapshot(node->right);
    return tree;
}

// A Tree cannot be copied implicitly because it owns its children through unique_ptr.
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

std::string shape(const Tree *tree)
{
    if (tree == nullptr)
        return "−";
    if (!tree->left && !tree->right)
        return number(tree->key);
    // Both sides are written even when one is empty, so 2 (1, −) and 2 (−, 1) differ. Equal texts
    // therefore mean equal keys in equal places, which lets rebalancing_from_shapes compare trees
    // as strings.
    return number(tree->key) + " (" + shape(tree->left.get()) + ", " + shape(tree->right.get()) +
           ")";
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

Rebalancing rebalancing_from_shapes(const Tree *before, std::int32_t key, const Tree *after)
{
    Rebalancing result;
    TreePtr plain = clone(before);
    const std::string target = shape(after);
    // A failed insert_leaf leaves plain equal to before, so all that remains to check is that the
    // shape stayed the same.
    if (!insert_leaf(plain, key)) {
        result.duplicate = true;
        if (shape(before) != target)
            result.error = "the key was present, yet the shape changed";
        return result;
    }
    if (shape(plain.get()) == target)
        return result;

    // With before 3 (2, −), key 1 and after 2 (1, 3), plain is 3 (2 (1, −), −). Only single_left
    // at depth 0 gives the target, so at is 3 and lifted is 2.
    int matches = 0;
    for (std::size_t depth = 0; path_slot(plain, key, depth) != nullptr; depth++) {
        for (Rotation rotation : every_rotation) {
            // Each trial needs a fresh copy, since a rotation that gives the wrong shape has still
            // changed its tree.
            TreePtr copy = clone(plain.get());
            TreePtr *slot = path_slot(copy, key, depth);
            // Read before rotating, because afterwards the same slot holds the lifted node.
            const std::int32_t at = (*slot)->key;
            if (rotate(*slot, rotation) && shape(copy.get()) == target) {
                matches++;
                result.rotation = rotation;
                result.at = at;
                result.lifted = (*slot)->key;
            }
        }
    }
    // The search goes on after a match so that an ambiguous result is counted too. The other
    // fields then describe the last match and mean something only while error is empty.
    if (matches != 1)
        result.error =
            number(matches) + " rotations on the path of " + number(key) + " lead to " + target;
    return result;
}

// This looks only at before and key, never at the tree insert_node made, so its answer can be held
// against the one from rebalancing_from_shapes.
Rebalancing rebalancing_by_rule(const Tree *before, std::int32_t key)
{
    Rebalancing result;
    TreePtr plain = clone(before);
    if (!insert_leaf(plain, key)) {
        result.duplicate = true;
        return result;
    }
    std::vector<const Tree *> path;
    for (const Tree *t = plain.get(); t != nullptr; t = key < t->key   ? t->left.get()
                                                        : key > t->key ? t->right.get()
                                                                       : nullptr)
        path.push_back(t);
    // Going from the new leaf up to the root meets the lowest unbalanced node first, and the loop
    // ends there.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Tree *t = *it;
        // Heights are counted from the links because insert_leaf does not maintain the stored
        // ones.
        const std::int32_t lean = height_of(t->left.get()) - height_of(t->right.get());
        if (lean == 2) {
            const Tree *child = t->left.get();
            // With before 3 (1, −) and key 2, node 3 leans by 1 - (-1) = 2 and 2 lies right of
            // child 1, so the result is double_left lifting 2. In the inner case the key went into
            // the child's right subtree, so that link is not null.
            const bool outer = key < child->key;
            result.rotation = outer ? Rotation::single_left : Rotation::double_left;
            result.lifted = outer ? child->key : child->right->key;
        } else if (lean == -2) {
            const Tree *child = t->right.get();
            const bool outer = key > child->key;
            result.rotation = outer ? Rotation::single_right : Rotation::double_right;
            result.lifted = outer ? child->key : child->left->key;
        } else {
            continue;
        }
        result.at = t->key;
        break;
    }
    return result;
}

std::vector<AvlStep> avl_steps(const std::vector<std::int32_t> &keys)
{
    std::vector<AvlStep> steps;
    avl_node *root = nullptr;
    TreePtr before;
    for (std::int32_t key : keys) {
        // A rotation can put another node at the top, so the returned root must replace the old
        // one.
        root = insert_node(root, key);
        AvlStep step;
        step.key = key;
        step.tree = snapshot(root);
        step.rebalancing = rebalancing_from_shapes(before.get(), key, step.tree.get());
        // A copy is needed because step, with its tree, is moved into the list on the next line.
        before = clone(step.tree.get());
        steps.push_back(std::move(step));
    }
    avl_free(root);
    return steps;
}

std::vector<std::int32_t> tree_parents(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order)
{
    // The source, which is order[0], is skipped by the loop and keeps -1, as do nodes missing from
    // order.
    std::vector<std::int32_t> parents(count, -1);
    for (std::size_t i = 1; i < order.size(); i++) {
        const std::uint32_t v = order[i];
        // The earliest visited candidate wins a tie. If node 1 at distance 1 has an edge of 4 to
        // node 3, and the later node 2 at distance 2 has one of 3, both give 5 and the parent is
        // 1.
        for (std::size_t j = 0; j < i; j++) {
            const std::uint32_t u = order[j];
            const std::int32_t w = weights[u * count + v];
            // The same wrapping 32-bit sum the relaxation step computes.
            const std::uint32_t through_u = distances[u] + static_cast<std::uint32_t>(w);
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
    // Nodes are declared before the edges, so a node without edges still appears.
    for (std::uint32_t i = 0; i < count; i++)
        out += "    n" + number(i) + "((" + number(i) + "))\n";
    for (std::uint32_t i = 0; i < count; i++)
        for (std::uint32_t j = 0; j < count; j++)
            if (is_edge(weights[i * count + j]))
                out += "    n" + number(i) + " -->|" + number(weights[i * count + j]) + "| n" +
                       number(j) + "\n";
    return out + "```\n";
}

std::string shortest_path_tree_picture(const std::int32_t *weights, std::uint32_t count,
                                       const std::uint32_t *distances,
                                       const std::vector<std::uint32_t> &order)
{
    const std::vector<std::int32_t> parents = tree_parents(weights, count, distances, order);
    std::string out = "```mermaid\nflowchart LR\n";
    for (std::uint32_t i = 0; i < count; i++)
        out += "    n" + number(i) + "((\"" + number(i) + "<br/>" +
               (distances[i] == INF ? std::string("INF") : "dist " + number(distances[i])) +
               "\"))\n";
    for (std::uint32_t i = 0; i < count; i++)
        for (std::uint32_t j = 0; j < count; j++) {
            const std::int32_t w = weights[i * count + j];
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

        // Null switches the highlight off, since a repeated key adds no node.
        const std::int32_t *added = r.duplicate ? nullptr : &step.key;
        out += "```mermaid\nflowchart TB\n";
        out += "    classDef added fill:#fde68a,stroke:#92400e,color:#000\n";
        out += "    classDef gap fill:none,stroke:none\n";
        const Tree *root = step.tree.get();
        if (root == nullptr) {
            out += "    empty[\"empty tree\"]\n```\n";
            continue;
        }
        // The root is written here because tree_links labels only children, and a tree of one node
        // has no links at all.
        out += "    " + node_id(root) + node_label(root) +
               (added != nullptr && root->key == *added ? ":::added\n" : "\n");
        tree_links(root, added, out);
        out += "```\n";
    }
    return out;
}

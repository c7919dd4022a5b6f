// The steps of one Dijkstra run on a weight matrix, followed as the rules state them in
// 64-bit arithmetic, and the text the drivers print for it: an independent reference
// for the graph module and both drivers, with any weights. O(count^2) a run.
//
// The rules: a distance is a 32-bit value, INF (2^32 - 1) when unreached. The source
// gets 0 and is visited; each edge of the source seeds its target with the weight read
// as unsigned where that is lower (a self-loop leaves the source at 0). Then, while a
// node is unvisited, the unvisited node of least distance below INF, the lowest number
// on a tie, is visited, and each of its edges, in target order, to an unvisited target
// offers the sum of its distance and the weight: a positive weight whose sum reaches
// 2^32 offers nothing, any other sum is taken modulo 2^32, and an offer below the
// target's distance replaces it.
#ifndef SHORTEST_PATH_REFERENCE_H
#define SHORTEST_PATH_REFERENCE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What one run does: the distances after the seeding and after each visit, the nodes in
// the order visited (the source first), and the distances it ends with.
struct reference_run {
    std::vector<std::vector<std::uint32_t>> steps;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> distances;
};

namespace shortest_path_reference_detail
{

constexpr std::int64_t unreached = 0xFFFFFFFF;
constexpr std::int64_t wrap = std::int64_t{1} << 32;

// One run's state: the matrix, the distances so far and the visited nodes.
struct state {
    const std::vector<std::int32_t> &matrix;
    std::uint32_t count;
    std::vector<std::int64_t> distance;
    std::vector<bool> visited;

    // The weight of the edge from one node to another, or 0 when there is none.
    std::int64_t weight(std::uint32_t from, std::uint32_t to) const
    {
        const std::int64_t w = matrix[std::size_t{from} * count + to];
        return w == -1 ? 0 : w;
    }

    // Seeds every target of the source's edges with the weight read as unsigned.
    void seed(std::uint32_t source)
    {
        for (std::uint32_t to = 0; to < count; to++) {
            const std::int64_t w = weight(source, to);
            const std::int64_t offer = w < 0 ? w + wrap : w;
            if (w != 0 && offer < distance[to])
                distance[to] = offer;
        }
    }

    // The unvisited node of least distance below INF, the lowest on a tie; count if none.
    std::uint32_t nearest() const
    {
        std::uint32_t next = count;
        for (std::uint32_t i = 0; i < count; i++)
            if (!visited[i] && distance[i] < unreached &&
                (next == count || distance[i] < distance[next]))
                next = i;
        return next;
    }

    // Offers each unvisited target of node's edges the sum through node.
    void relax(std::uint32_t node)
    {
        for (std::uint32_t to = 0; to < count; to++) {
            const std::int64_t w = weight(node, to);
            if (w == 0 || visited[to])
                continue;
            const std::int64_t sum = distance[node] + w;
            if (w > 0 && sum >= wrap)
                continue; // carries past INF
            const std::int64_t offer = sum < 0 ? sum + wrap : sum;
            if (offer < distance[to])
                distance[to] = offer;
        }
    }
};

} // namespace shortest_path_reference_detail

// Runs from source over the count x count row-major matrix (-1 and 0: no edge).
inline reference_run reference_dijkstra(const std::vector<std::int32_t> &matrix,
                                        std::uint32_t count, std::uint32_t source)
{
    namespace detail = shortest_path_reference_detail;
    detail::state s{matrix, count, std::vector<std::int64_t>(count, detail::unreached),
                    std::vector<bool>(count, false)};
    reference_run run;
    auto record = [&] { run.steps.emplace_back(s.distance.begin(), s.distance.end()); };

    s.distance[source] = 0;
    s.visited[source] = true;
    run.order.push_back(source);
    s.seed(source);
    record();
    while (run.order.size() < count) {
        const std::uint32_t next = s.nearest();
        if (next == count)
            break; // the rest is unreachable
        s.visited[next] = true;
        run.order.push_back(next);
        s.relax(next);
        record();
    }
    run.distances.assign(s.distance.begin(), s.distance.end());
    return run;
}

// The distance block: dashed lines around " INF" or the value read as signed, in 3 columns.
inline std::string reference_distance_block(const std::vector<std::uint32_t> &distances)
{
    std::string text = std::string(40, '-') + "\nDistance : ";
    for (const std::uint32_t d : distances) {
        char field[16];
        std::int64_t value = d; // read as signed 32-bit
        if (value >= 0x80000000)
            value -= std::int64_t{1} << 32;
        if (d == 0xFFFFFFFFu)
            std::snprintf(field, sizeof field, " INF");
        else
            std::snprintf(field, sizeof field, "%3lld", static_cast<long long>(value));
        text += field;
    }
    return text + "\n" + std::string(40, '-') + "\n";
}

// The plain path block: each visited node in 3 columns and a blank.
inline std::string reference_plain_path(const std::vector<std::uint32_t> &order)
{
    std::string text = std::string(41, '-') + "\nPath : ";
    for (const std::uint32_t node : order) {
        char field[16];
        std::snprintf(field, sizeof field, "%3u ", node);
        text += field;
    }
    return text + "\n" + std::string(41, '-') + "\n";
}

// The arrow path block: all count slots, unfilled ones as -1, joined by " -->".
inline std::string reference_arrow_path(const std::vector<std::uint32_t> &order,
                                        std::uint32_t count)
{
    std::string text = std::string(41, '-') + "\nPath : ";
    for (std::uint32_t slot = 0; slot < count; slot++) {
        char field[16];
        const long long node = slot < order.size() ? static_cast<long long>(order[slot]) : -1;
        std::snprintf(field, sizeof field, slot + 1 < count ? "%3lld -->" : "%3lld\n", node);
        text += field;
    }
    return text + std::string(41, '-') + "\n";
}

// What Marrowfen's dijkstra from source prints, followed by its distance block.
inline std::string reference_marrowfen_text(const std::vector<std::int32_t> &matrix,
                                            std::uint32_t count, std::uint32_t source)
{
    const reference_run run = reference_dijkstra(matrix, count, source);
    return reference_plain_path(run.order) + reference_distance_block(run.distances);
}

// What Quillstep's dijkstra prints, followed by its distance block: a block after the
// seeding and after each visit, then the arrow path.
inline std::string reference_quillstep_text(const std::vector<std::int32_t> &matrix,
                                            std::uint32_t count)
{
    const reference_run run = reference_dijkstra(matrix, count, 0);
    std::string text;
    for (const std::vector<std::uint32_t> &step : run.steps)
        text += reference_distance_block(step);
    return text + reference_arrow_path(run.order, count) + reference_distance_block(run.distances);
}

#endif

// The programs' printf formats, each written into a string with the same
// format text and the same argument types as the program uses.
#include "lines.h"

#include <cstdio>
#include <vector>

namespace
{

// Room for one formatted line around text: the fixed words, the field
// widths and two 32-bit numbers take well under 96 bytes.
std::vector<char> room(const std::string &text = std::string())
{
    // The 96 also holds the terminating NUL. Callers pass this size to snprintf, so a format that
    // outgrew it would be cut short rather than written past the end.
    return std::vector<char>(text.size() + 96);
}

} // namespace

// Walks each node's edge list in link order and writes one line per edge, so a node with three
// edges gives three lines. A count of 0 gives an empty string and never reads graph.
std::string graph_lines(const graph_node *graph, std::uint32_t count)
{
    std::string out;
    for (std::uint32_t i = 0; i < count; i++) {
        // The edge loop below would write nothing for such a node, so it gets a line of its own
        // here.
        if (graph[i].edges == nullptr) {
            std::vector<char> line = room();
            std::snprintf(line.data(), line.size(), "The node %d has no edge.\n",
                          static_cast<int>(i));
            out += line.data();
            continue;
        }
        for (const graph_edge *e = graph[i].edges; e != nullptr; e = e->next) {
            std::vector<char> line = room();
            std::snprintf(line.data(), line.size(), "The node %d --> %d : %d\n",
                          static_cast<int>(i), static_cast<int>(e->target),
                          static_cast<int>(e->weight));
            out += line.data();
        }
    }
    return out;
}

// A null array gives an empty string, but a count of 0 with a real array still gives both rules
// and the heading.
std::string distance_block(const std::uint32_t *distances, std::uint32_t count)
{
    std::string out;
    if (distances == nullptr)
        return out;
    out += "----------------------------------------\n";
    out += "Distance : ";
    for (std::uint32_t i = 0; i < count; i++) {
        // INF is tested before formatting, or it would come out as a number. Distances 0, 5, INF
        // read "  0  5 INF".
        if (distances[i] == INF)
            out += " INF";
        else {
            std::vector<char> field = room();
            // The bits are read as signed, as %d does: a distance of 4294967290 shows as -6.
            std::snprintf(field.data(), field.size(), "%3d",
                          static_cast<int>(static_cast<std::int32_t>(distances[i])));
            out += field.data();
        }
    }
    out += "\n----------------------------------------\n";
    return out;
}

// Slots holding -1 are skipped wherever they stand, so 0, -1, 2 reads "  0   2 ".
std::string plain_path_block(const std::int32_t *path, std::uint32_t count)
{
    std::string out = "-----------------------------------------\n";
    out += "Path : ";
    for (std::uint32_t i = 0; i < count; i++)
        if (path[i] != -1) {
            std::vector<char> field = room();
            std::snprintf(field.data(), field.size(), "%3d ", static_cast<int>(path[i]));
            out += field.data();
        }
    out += "\n-----------------------------------------\n";
    return out;
}

std::string arrow_path_block(const std::int32_t *path, std::uint32_t count)
{
    std::string out = "-----------------------------------------\n";
    out += "Path : ";
    std::vector<char> field = room();
    // Every slot but the last is followed by an arrow: 0, 2, 5 reads "  0 -->  2 -->  5". A -1 is
    // printed like any other value.
    for (std::uint32_t i = 0; i + 1 < count; i++) {
        std::snprintf(field.data(), field.size(), "%3d -->", static_cast<int>(path[i]));
        out += field.data();
    }
    // With a count of 0 the unsigned index would wrap round, hence the need for at least one slot.
    std::snprintf(field.data(), field.size(), "%3d\n", static_cast<int>(path[count - 1]));
    out += field.data();
    out += "-----------------------------------------\n";
    return out;
}

// The width of 8 is a minimum: shorter text is padded on the left and longer text is kept whole,
// which is why the buffer grows with it.
std::string lenient_line(const std::string &text, std::int32_t value)
{
    std::vector<char> line = room(text);
    std::snprintf(line.data(), line.size(), "The decimal value of %8s --> %d\n", text.c_str(),
                  static_cast<int>(value));
    return line.data();
}

std::string strict_line(const std::string &text, std::int32_t value)
{
    std::vector<char> line = room(text);
    std::snprintf(line.data(), line.size(), "The decimal value of %12s --> %5d\n", text.c_str(),
                  static_cast<int>(value));
    // Building the string from a char pointer stops at the NUL, so the buffer's unused tail is
    // left out.
    return line.data();
}

// Here the digits are the text of unknown length, so they size the buffer; 5 with "101" pads the
// number to 5 columns and the digits to 12.
std::string binary_line(std::int32_t value, const std::string &digits)
{
    std::vector<char> line = room(digits);
    std::snprintf(line.data(), line.size(), "The decimal value %5d --> binary value : %12s\n",
                  static_cast<int>(value), digits.c_str());
    return line.data();
}

std::string binary_failure_line(std::int32_t value)
{
    std::vector<char> line = room();
    std::snprintf(line.data(), line.size(), "Cannot convert %5d to binary value!!!\n",
                  static_cast<int>(value));
    return line.data();
}

std::string arrival_line(std::int32_t key)
{
    std::vector<char> line = room();
    std::snprintf(line.data(), line.size(), "Current Node : %d\n", static_cast<int>(key));
    return line.data();
}

// Neither number has a field width, so each takes from 1 to 11 characters.
std::string height_line(std::int32_t key, std::int32_t height)
{
    std::vector<char> line = room();
    std::snprintf(line.data(), line.size(), "Current Root : %d, Height : %d\n",
                  static_cast<int>(key), static_cast<int>(height));
    return line.data();
}

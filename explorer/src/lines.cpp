// The programs' printf formats, each written into a string with the same
// format text and the same argument types as the program uses.
#include "lines.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void append(std::string &out, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (size > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        out.append(buffer.data(), static_cast<std::size_t>(size));
    }
    va_end(again);
}

} // namespace

std::string graph_lines(const graph_node *graph, std::uint32_t count)
{
    std::string out;
    for (std::uint32_t i = 0; i < count; i++) {
        if (graph[i].edges == nullptr) {
            append(out, "The node %d has no edge.\n", static_cast<int>(i));
            continue;
        }
        for (const graph_edge *e = graph[i].edges; e != nullptr; e = e->next)
            append(out, "The node %d --> %d : %d\n", static_cast<int>(i),
                   static_cast<int>(e->target), static_cast<int>(e->weight));
    }
    return out;
}

std::string distance_block(const std::uint32_t *distances, std::uint32_t count)
{
    std::string out;
    if (distances == nullptr)
        return out;
    out += "----------------------------------------\n";
    out += "Distance : ";
    for (std::uint32_t i = 0; i < count; i++) {
        if (distances[i] == INF)
            out += " INF";
        else
            append(out, "%3d", static_cast<int>(static_cast<std::int32_t>(distances[i])));
    }
    out += "\n----------------------------------------\n";
    return out;
}

std::string plain_path_block(const std::int32_t *path, std::uint32_t count)
{
    std::string out = "-----------------------------------------\n";
    out += "Path : ";
    for (std::uint32_t i = 0; i < count; i++)
        if (path[i] != -1)
            append(out, "%3d ", static_cast<int>(path[i]));
    out += "\n-----------------------------------------\n";
    return out;
}

std::string arrow_path_block(const std::int32_t *path, std::uint32_t count)
{
    std::string out = "-----------------------------------------\n";
    out += "Path : ";
    for (std::uint32_t i = 0; i + 1 < count; i++)
        append(out, "%3d -->", static_cast<int>(path[i]));
    append(out, "%3d\n", static_cast<int>(path[count - 1]));
    out += "-----------------------------------------\n";
    return out;
}

std::string lenient_line(const std::string &text, std::int32_t value)
{
    std::string out;
    append(out, "The decimal value of %8s --> %d\n", text.c_str(), static_cast<int>(value));
    return out;
}

std::string strict_line(const std::string &text, std::int32_t value)
{
    std::string out;
    append(out, "The decimal value of %12s --> %5d\n", text.c_str(), static_cast<int>(value));
    return out;
}

std::string binary_line(std::int32_t value, const std::string &digits)
{
    std::string out;
    append(out, "The decimal value %5d --> binary value : %12s\n", static_cast<int>(value),
           digits.c_str());
    return out;
}

std::string binary_failure_line(std::int32_t value)
{
    std::string out;
    append(out, "Cannot convert %5d to binary value!!!\n", static_cast<int>(value));
    return out;
}

std::string arrival_line(std::int32_t key)
{
    std::string out;
    append(out, "Current Node : %d\n", static_cast<int>(key));
    return out;
}

std::string height_line(std::int32_t key, std::int32_t height)
{
    std::string out;
    append(out, "Current Root : %d, Height : %d\n", static_cast<int>(key),
           static_cast<int>(height));
    return out;
}

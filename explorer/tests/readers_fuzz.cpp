// libFuzzer target for the explorer's readers: any bytes, as the learner
// might type them, through every reader and on to the recorder. A reader
// either fails with a message that names where, or gives a result within
// its limits; nothing may crash, hang or read out of bounds.
#include "explore.h"
#include "readers.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// A message names a line and column, the input's size, or an argument.
bool well_placed(const std::string &error)
{
    return error.rfind("line ", 0) == 0 || error.rfind("the input has", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    Matrix matrix;
    const ReadResult m = read_matrix(text, matrix);
    check(m.ok() || well_placed(m.error), "matrix message without a place");
    if (m.ok()) {
        check(matrix.count >= 1 && matrix.count <= max_nodes, "node count out of range");
        check(matrix.weights.size() == std::size_t{matrix.count} * matrix.count,
              "matrix not square");
    }

    std::vector<std::int32_t> keys;
    const ReadResult k = read_integers(text, "key", max_items, keys);
    check(k.ok() ? !keys.empty() && keys.size() <= max_items : well_placed(k.error),
          "keys out of range or message without a place");

    std::vector<std::string> strings;
    const ReadResult s = read_strings(text, strings);
    check(s.ok() || well_placed(s.error), "strings message without a place");
    for (const std::string &one : strings)
        check(one.size() <= max_string_length && one.find('\0') == std::string::npos,
              "string out of range");

    Word word;
    const ReadResult w = read_word(text, "a name", word);
    check(w.ok() ? !word.text.empty() && word.line >= 1 && word.column >= 1 : well_placed(w.error),
          "word empty or message without a place");

    // The whole way through the recorder, kept small so each run is quick:
    // the matrix from the first bytes with source 0, the input's first line
    // as keys, strings and integers.
    const std::string first_line = text.substr(0, text.find('\n'));
    for (const char *command : {"dijkstra", "avl", "convert", "binary"}) {
        Request request;
        request.command = command;
        request.text = first_line.substr(0, 256);
        if (request.command == "dijkstra")
            request.text = text.substr(0, 2048);
        request.json = (size % 2) == 1;
        const Outcome outcome = explore(request);
        check(outcome.status == 0 ? outcome.error.empty() : !outcome.error.empty(),
              "status and message disagree");
    }
    return 0;
}

// A line trace as the page reads it (JSON, one buffer for the whole
// trace) and as the terminal shows it (runs of lines, loops folded).
// O(size of the trace).
#include "line_output.h"

#include "json.h"

#include <algorithm>

std::string json_spans(const std::vector<std::pair<std::size_t, std::size_t>> &spans)
{
    std::string out = "[";
    for (std::size_t k = 0; k < spans.size(); k++)
        out += (k == 0 ? "[" : ",[") + std::to_string(spans[k].first) + "," +
               std::to_string(spans[k].second) + "]";
    return out + "]";
}

namespace
{

// The trace's JSON, appended to one string as it is written: a long run
// makes many traces, each of many numbers.
struct LinesJson {
    std::string out;

    void put(std::size_t n)
    {
        char digits[24];
        std::size_t k = sizeof digits;
        do
            digits[--k] = static_cast<char>('0' + n % 10);
        while ((n /= 10) != 0);
        out.append(digits + k, sizeof digits - k);
    }
    void put(const char *text)
    {
        out += text;
    }
    void put_string(const std::string &text)
    {
        out += json_string(text);
    }
    // "[a,b,...]" of items, each written by write.
    template <typename T, typename Write> void list(const std::vector<T> &items, Write write)
    {
        out += '[';
        for (std::size_t i = 0; i < items.size(); i++) {
            if (i != 0)
                out += ',';
            write(items[i]);
        }
        out += ']';
    }
};

} // namespace

std::string json_lines(const TracedLines &lines)
{
    if (lines.order.empty())
        return "null";
    LinesJson j;
    j.out.reserve(64 + lines.order.size() * 4 + lines.writes.size() * 40 +
                  lines.frames.size() * 10 + lines.locals.size() * 14);
    j.put("{\"files\":");
    j.list(lines.files, [&](const char *f) { j.put_string(f); });
    j.put(",\"order\":");
    j.list(lines.order, [&](std::uint32_t line) { j.put(line); });
    j.put(",\"switches\":");
    j.list(lines.switches, [&](const std::pair<std::size_t, std::size_t> &s) {
        j.put("[");
        j.put(s.first);
        j.put(",");
        j.put(s.second);
        j.put("]");
    });
    j.put(",\"loops\":");
    j.list(lines.loops, [&](const TracedLoop &loop) {
        j.put("{\"line\":");
        j.put(loop.line);
        j.put(",\"starts\":");
        j.list(loop.starts, [&](std::size_t start) { j.put(start); });
        j.put(",\"end\":");
        j.put(loop.end);
        if (loop.cut()) {
            j.put(",\"first\":");
            j.put(loop.first);
            j.put(",\"of\":");
            j.put(loop.iterations());
        }
        j.put("}");
    });
    j.put(",\"writes\":");
    j.list(lines.writes, [&](const LineWrite &w) {
        j.put("{\"at\":");
        j.put(w.at);
        j.put(",\"slot\":");
        j.put_string(w.slot);
        j.put(",\"value\":");
        j.put_string(w.value);
        j.put("}");
    });
    // Each function's name once, a frame entered by its place in that list;
    // each local likewise, its stores by its place. A store is in the frame
    // running at its index, which frames tell.
    std::vector<const char *> functions;
    std::vector<const LineLocal *> declared;
    const auto place = [](auto &list, auto item) {
        const auto at = std::find(list.begin(), list.end(), item);
        if (at == list.end()) {
            list.push_back(item);
            return list.size() - 1;
        }
        return static_cast<std::size_t>(at - list.begin());
    };
    std::string frames;
    {
        LinesJson f;
        f.list(lines.frames, [&](const FrameChange &change) {
            f.put("[");
            f.put(change.at);
            f.put(",");
            f.put(change.depth);
            if (change.function != nullptr) {
                f.put(",");
                f.put(place(functions, change.function));
            }
            f.put("]");
        });
        frames = std::move(f.out);
    }
    std::string locals;
    {
        LinesJson l;
        l.list(lines.locals, [&](const LocalWrite &w) {
            l.put("[");
            l.put(w.at);
            l.put(",");
            l.put(place(declared, w.local));
            l.put(",");
            l.put_string(w.value);
            l.put("]");
        });
        locals = std::move(l.out);
    }
    j.put(",\"functions\":");
    j.list(functions, [&](const char *name) { j.put_string(name); });
    j.put(",\"frames\":");
    j.out += frames;
    j.put(",\"names\":");
    j.list(declared, [&](const LineLocal *local) {
        j.put("[");
        j.put_string(std::string(local->type) + " " + local->name);
        j.put(",");
        j.put(local->argument);
        j.put("]");
    });
    j.put(",\"locals\":");
    j.out += locals;
    if (lines.carried != 0) {
        j.put(",\"carried\":");
        j.put(lines.carried);
    }
    j.put("}");
    return std::move(j.out);
}

namespace
{

// "12-14, 16" for the lines in order, runs of consecutive numbers joined.
std::vector<std::string> runs_of(const std::vector<std::uint32_t> &lines)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            j++;
        out.push_back(j == i ? std::to_string(lines[i])
                             : std::to_string(lines[i]) + "-" + std::to_string(lines[j]));
        i = j + 1;
    }
    return out;
}

// The items after head, comma-joined and wrapped to lines of about 78
// characters, each line starting with prefix (and further ones indented).
std::string wrapped(const std::string &prefix, const std::string &head,
                    const std::vector<std::string> &items)
{
    std::string out;
    std::string line = prefix + head;
    for (std::size_t i = 0; i < items.size(); i++) {
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        if (line.size() + 1 + item.size() > 78 && line.size() > prefix.size() + head.size()) {
            out += line + "\n";
            line = prefix + std::string(head.size(), ' ');
            line += item;
            continue;
        }
        line += (line.size() == prefix.size() + head.size() ? "" : " ") + item;
    }
    return out + line + "\n";
}

// The file of order[i].
std::size_t file_at(const TracedLines &lines, std::size_t i)
{
    std::size_t file = 0;
    for (const auto &s : lines.switches)
        if (s.first <= i)
            file = s.second;
    return file;
}

// "iterations 2, 4-6" for the sorted iteration numbers.
std::string iterations_text(const std::vector<std::uint32_t> &numbers, std::size_t total)
{
    if (numbers.size() == total)
        return total == 1 ? "the one iteration" : "every iteration";
    std::string out = numbers.size() == 1 ? "iteration " : "iterations ";
    const std::vector<std::string> runs = runs_of(numbers);
    for (std::size_t i = 0; i < runs.size(); i++)
        out += (i == 0 ? "" : ", ") + runs[i];
    return out;
}

} // namespace

namespace
{

// A cut run of which the part holds one iteration: named, not folded.
bool named_only(const TracedLoop &l)
{
    return l.cut() && l.starts.size() == 1;
}

// The outermost loop to fold whose run starts at index i of order, or null.
const TracedLoop *loop_at(const TracedLines &lines, std::size_t i)
{
    const TracedLoop *loop = nullptr;
    for (const TracedLoop &l : lines.loops)
        if (!named_only(l) && l.starts.front() == i && (loop == nullptr || l.end > loop->end))
            loop = &l;
    return loop;
}

// The cut run whose one iteration starts at index i, or null.
const TracedLoop *named_at(const TracedLines &lines, std::size_t i)
{
    for (const TracedLoop &l : lines.loops)
        if (named_only(l) && l.starts.front() == i)
            return &l;
    return nullptr;
}

// One line of a loop's body: how many times it ran and in which iterations.
struct BodyLine {
    std::size_t file;
    std::uint32_t line;
    std::size_t count;
    std::vector<std::uint32_t> iterations;
};

// The body's lines (by file and number) in the order first run.
std::vector<BodyLine> body_lines(const TracedLines &lines, const TracedLoop &loop)
{
    std::vector<BodyLine> body;
    std::uint32_t iteration = 0;
    for (std::size_t p = loop.starts.front(); p < loop.end; p++) {
        while (iteration < loop.starts.size() && loop.starts[iteration] <= p)
            iteration++;
        const std::size_t file = file_at(lines, p);
        auto at = std::find_if(body.begin(), body.end(), [&](const BodyLine &b) {
            return b.file == file && b.line == lines.order[p];
        });
        if (at == body.end())
            at = body.insert(body.end(), {file, lines.order[p], 0, {}});
        at->count++;
        const auto numbered = static_cast<std::uint32_t>(loop.first) + iteration;
        if (at->iterations.empty() || at->iterations.back() != numbered)
            at->iterations.push_back(numbered);
    }
    return body;
}

// "loop at line L, N iterations" and each line of its body, indented.
std::string folded_loop(const TracedLines &lines, const TracedLoop &loop, const std::string &prefix,
                        const std::string &note)
{
    const std::size_t n = loop.starts.size();
    std::string out = prefix + note + "loop at line " + std::to_string(loop.line) + ", " +
                      std::to_string(n) + (n == 1 ? " iteration" : " iterations") +
                      (loop.cut() ? " of " + std::to_string(loop.iterations()) : "") + "\n";
    const std::size_t loop_file = file_at(lines, loop.starts.front());
    for (const BodyLine &b : body_lines(lines, loop))
        out += prefix + "  " +
               (b.file == loop_file ? "" : std::string(lines.files[b.file]) + ", ") + "line " +
               std::to_string(b.line) + " ×" + std::to_string(b.count) + " (" +
               iterations_text(b.iterations, n) + ")\n";
    return out;
}

// The index after the plain lines from i: up to the next loop's run or the
// next change of file.
std::size_t plain_end(const TracedLines &lines, std::size_t i)
{
    const std::size_t file = file_at(lines, i);
    std::size_t j = i + 1;
    while (j < lines.order.size() && loop_at(lines, j) == nullptr &&
           named_at(lines, j) == nullptr && file_at(lines, j) == file)
        j++;
    return j;
}

} // namespace

std::string folded_lines(const TracedLines &lines, const std::string &prefix)
{
    std::string out;
    std::size_t shown_file = lines.files.size() > 1 ? lines.files.size() : 0;
    // The file's name where it differs from the lines shown before.
    const auto file_note = [&](std::size_t i) {
        const std::size_t file = file_at(lines, i);
        std::string note = file == shown_file ? "" : std::string(lines.files[file]) + ", ";
        shown_file = file;
        return note;
    };
    for (std::size_t i = 0; i < lines.order.size();) {
        if (const TracedLoop *loop = named_at(lines, i))
            out += prefix + file_note(i) + "loop at line " + std::to_string(loop->line) +
                   ", iteration " + std::to_string(loop->first + 1) + " of " +
                   std::to_string(loop->iterations()) + "\n";
        if (const TracedLoop *loop = loop_at(lines, i)) {
            out += folded_loop(lines, *loop, prefix, file_note(i));
            i = loop->end;
            continue;
        }
        const std::string note = file_note(i);
        const std::size_t j = plain_end(lines, i);
        const std::vector<std::uint32_t> run(lines.order.begin() + static_cast<std::ptrdiff_t>(i),
                                             lines.order.begin() + static_cast<std::ptrdiff_t>(j));
        out += wrapped(prefix, note + (run.size() == 1 ? "line " : "lines "), runs_of(run));
        i = j;
    }
    return out;
}

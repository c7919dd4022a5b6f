// The line marks' receiving end: the callbacks the marked code calls, a
// trace built from them as they arrive (frames for calls, loop runs and
// their iterations), and the trace as JSON and as folded terminal lines.
#include "line_trace.h"

#include "json.h"

#include <algorithm>
#include <cstdio>

namespace
{

struct OpenLoop {
    std::uint32_t unit;
    std::int32_t loop;
    std::size_t record; // its TracedLoop in the trace
};

struct Frame {
    std::uint32_t unit;
    std::uint32_t function;
    bool calling = false; // made a call that has not returned yet
    std::vector<OpenLoop> loops;
};

struct Recorder {
    bool on = false;
    TracedLines lines;
    std::vector<Frame> frames;
    LineWatch watch;
    std::size_t file = 0; // the file of the last line, in lines.files
    bool merge = false;   // the next line of the same file and number is the same run
};

Recorder recorder;
// The names in force, read as the stores arrive (never copied per trace:
// a recorder's names can hold a whole graph's).
PointerName pointer_names;
StoreName store_names;

const LineMark *mark_of(std::uint32_t value, std::uint32_t &unit)
{
    unit = unit_of(value);
    const std::uint32_t index = place_of(value);
    if (unit == 0 || unit > line_table_count || index == 0)
        return nullptr;
    const LineTable *table = line_tables[unit - 1];
    return index <= table->count ? &table->marks[index - 1] : nullptr;
}

void close_loop(Recorder &r, const OpenLoop &open)
{
    TracedLoop &loop = r.lines.loops[open.record];
    loop.end = r.lines.order.size();
    // A last pass that ran only the loop's own line tested the condition and
    // left: the exit, not an iteration.
    if (loop.starts.empty())
        return;
    bool body = false;
    for (std::size_t i = loop.starts.back(); i < loop.end && !body; i++)
        body = r.lines.order[i] != loop.line;
    if (!body)
        loop.starts.pop_back();
}

// Appends line of unit's file, unless it continues the line just recorded.
void add_line(Recorder &r, std::uint32_t unit, std::uint32_t line)
{
    const char *path = line_tables[unit - 1]->path;
    std::size_t file = 0;
    while (file < r.lines.files.size() && r.lines.files[file] != path)
        file++;
    if (file == r.lines.files.size())
        r.lines.files.push_back(path);
    if (r.merge && file == r.file && !r.lines.order.empty() && r.lines.order.back() == line)
        return;
    if (r.watch && !r.lines.order.empty())
        r.watch(r.lines.order.size() - 1, r.lines.writes);
    if (!r.lines.order.empty() && file != r.file)
        r.lines.switches.emplace_back(r.lines.order.size(), file);
    r.lines.order.push_back(line);
    r.file = file;
    r.merge = true;
}

Frame &frame_for(Recorder &r, std::uint32_t unit, const LineMark &mark)
{
    if (mark.entry || r.frames.empty()) {
        r.frames.push_back({unit, mark.function, false, {}});
        const LineTable &table = *line_tables[unit - 1];
        r.lines.frames.push_back(
            {r.lines.order.size(), r.frames.size() - 1,
             mark.function < table.function_count ? table.functions[mark.function] : ""});
    }
    return r.frames.back();
}

void on_block(Recorder &r, std::uint32_t unit, const LineMark &mark)
{
    Frame &frame = frame_for(r, unit, mark);
    const LineTable &table = *line_tables[unit - 1];
    const std::int32_t *members = table.members + mark.members_first;
    const auto inside = [&](const OpenLoop &open) {
        return open.unit == unit && std::find(members, members + mark.members_count, open.loop) !=
                                        members + mark.members_count;
    };
    while (!frame.loops.empty() && !inside(frame.loops.back())) {
        close_loop(r, frame.loops.back());
        frame.loops.pop_back();
    }
    // Where this block's line lands in order: a new entry, or the one it
    // continues.
    const bool continues = r.merge && !r.lines.order.empty() && mark.line != 0 &&
                           r.lines.order.back() == mark.line && r.lines.files[r.file] == table.path;
    const std::size_t at = r.lines.order.size() - (continues ? 1 : 0);
    if (mark.header_of >= 0) {
        if (!frame.loops.empty() && frame.loops.back().loop == mark.header_of &&
            frame.loops.back().unit == unit) {
            r.lines.loops[frame.loops.back().record].starts.push_back(at);
        } else {
            r.lines.loops.push_back({table.loop_lines[mark.header_of], {at}, r.lines.order.size()});
            frame.loops.push_back({unit, mark.header_of, r.lines.loops.size() - 1});
        }
    }
    if (mark.line != 0)
        add_line(r, unit, mark.line);
}

// A call returned: the frames the callee opened end with it; the caller's
// line goes on, shown again when the callee's own lines came between.
void on_return(Recorder &r)
{
    bool returned = false;
    while (!r.frames.empty() && !r.frames.back().calling) {
        for (const OpenLoop &open : r.frames.back().loops)
            close_loop(r, open);
        r.frames.pop_back();
        r.merge = false;
        returned = true;
    }
    if (returned && !r.frames.empty())
        r.lines.frames.push_back({r.lines.order.size(), r.frames.size() - 1, nullptr});
    if (!r.frames.empty())
        r.frames.back().calling = false;
}

void on_mark(std::uint32_t value)
{
    Recorder &r = recorder;
    if (!r.on)
        return;
    std::uint32_t unit = 0;
    const LineMark *mark = mark_of(value, unit);
    if (mark == nullptr)
        return;
    switch (mark->kind) {
    case MarkKind::block_entry:
        on_block(r, unit, *mark);
        break;
    case MarkKind::line_start:
        add_line(r, unit, mark->line);
        break;
    case MarkKind::call_made:
        if (!r.frames.empty())
            r.frames.back().calling = true;
        break;
    case MarkKind::call_returned:
        on_return(r);
        break;
    }
}

// A stored value as the local's type reads it.
std::string local_text(const LineLocal &local, std::uint64_t bits, const PointerName &names)
{
    const std::uint64_t mask =
        local.bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << local.bits) - 1;
    const std::uint64_t value = bits & mask;
    switch (local.kind) {
    case LocalKind::signed_integer: {
        const std::uint64_t sign = std::uint64_t{1} << (local.bits - 1);
        // Two's complement by arithmetic on the unsigned value, so that no
        // conversion is out of range.
        return (value & sign) != 0 ? "-" + std::to_string(((~value) & mask) + 1)
                                   : std::to_string(value);
    }
    case LocalKind::unsigned_integer:
        return std::to_string(value);
    case LocalKind::character: {
        const auto c = static_cast<unsigned char>(value);
        if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\')
            return std::string("'") + static_cast<char>(c) + "'";
        return std::to_string(c);
    }
    case LocalKind::boolean:
        return value != 0 ? "true" : "false";
    case LocalKind::pointer:
        break;
    }
    if (value == 0)
        return "nullptr";
    const std::string name = names ? names(local, static_cast<std::uintptr_t>(value)) : "";
    return name.empty() ? "(address)" : name;
}

void on_local(std::uint32_t id, std::uint64_t bits)
{
    Recorder &r = recorder;
    const std::uint32_t unit = unit_of(id);
    const std::uint32_t index = place_of(id);
    if (!r.on || unit == 0 || unit > line_table_count || index == 0 ||
        index > line_tables[unit - 1]->local_count)
        return;
    const LineLocal &local = line_tables[unit - 1]->locals[index - 1];
    r.lines.locals.push_back({r.lines.order.empty() ? 0 : r.lines.order.size() - 1,
                              r.frames.empty() ? 0 : r.frames.size() - 1, &local,
                              local_text(local, bits, pointer_names)});
}

void on_store(std::uint64_t address)
{
    Recorder &r = recorder;
    if (!r.on || !store_names)
        return;
    std::string slot;
    std::string value;
    if (store_names(static_cast<std::uintptr_t>(address), slot, value))
        r.lines.writes.push_back({r.lines.order.empty() ? 0 : r.lines.order.size() - 1,
                                  std::move(slot), std::move(value)});
}

} // namespace

// The callbacks the marked code calls; the guard holds the block's mark.
extern "C" {
// The guards already hold their marks: nothing to number.
void explorer_trace_init(std::uint32_t * /* start */, std::uint32_t * /* stop */)
{
}
void explorer_trace_block(const std::uint32_t *guard)
{
    on_mark(*guard);
}
// Every other mark: a line begins, a call is made or returns.
void explorer_trace_mark(std::uint32_t mark)
{
    on_mark(mark);
}
// A store to a local: its id and the value's bits.
void explorer_trace_local(std::uint32_t id, std::uint64_t bits)
{
    on_local(id, bits);
}
// A store elsewhere than the stack, by its address.
void explorer_trace_store(std::uint64_t address)
{
    on_store(address);
}
}

bool line_traces_built()
{
    return line_table_count != 0;
}

void line_trace_name_pointers(const PointerName &names)
{
    pointer_names = names;
}

void line_trace_name_stores(const StoreName &names)
{
    store_names = names;
}

void line_trace_begin(const LineWatch &watch)
{
    recorder = Recorder();
    recorder.watch = watch;
    recorder.on = true;
}

TracedLines line_trace_end()
{
    Recorder &r = recorder;
    r.on = false;
    while (!r.frames.empty()) {
        for (const OpenLoop &open : r.frames.back().loops)
            close_loop(r, open);
        r.frames.pop_back();
    }
    if (r.watch && !r.lines.order.empty())
        r.watch(r.lines.order.size() - 1, r.lines.writes);
    // A loop whose body never ran has nothing to show.
    r.lines.loops.erase(std::remove_if(r.lines.loops.begin(), r.lines.loops.end(),
                                       [](const TracedLoop &l) { return l.starts.empty(); }),
                        r.lines.loops.end());
    TracedLines out = std::move(r.lines);
    r = Recorder();
    return out;
}

std::vector<std::pair<std::size_t, std::size_t>> iteration_spans(const TracedLines &lines,
                                                                 std::size_t count)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (count == 0 || lines.loops.empty() || lines.loops.front().starts.size() != count)
        return spans;
    const TracedLoop &loop = lines.loops.front();
    for (std::size_t k = 0; k < count; k++)
        spans.emplace_back(k == 0 ? 0 : loop.starts[k],
                           k + 1 < count ? loop.starts[k + 1] : loop.end);
    spans.emplace_back(loop.end, lines.order.size());
    return spans;
}

namespace
{

// The runs of loops with iterations starting in [from, to), cut to it.
void cut_loops(const TracedLines &lines, std::size_t from, std::size_t to, TracedLines &out)
{
    for (const TracedLoop &loop : lines.loops) {
        TracedLoop kept{loop.line,
                        {},
                        std::min(loop.end, to) - std::min(loop.end, from),
                        loop.first,
                        loop.iterations()};
        for (const std::size_t start : loop.starts) {
            if (start < from)
                kept.first++;
            else if (start < to)
                kept.starts.push_back(start - from);
        }
        if (kept.starts.empty())
            continue;
        if (!kept.cut())
            kept.of = 0;
        out.loops.push_back(std::move(kept));
    }
}

// One frame open at a part's start: its function and each local's last
// store, in the order first stored.
struct OpenFrame {
    const char *function;
    std::vector<const LocalWrite *> locals;
};

// The frames open as a trace is read forward.
struct FrameReplay {
    const TracedLines &lines;
    std::vector<OpenFrame> open;
    std::size_t frames = 0; // the first change not read yet
    std::size_t locals = 0; // the first store not read yet

    void keep_stores_before(std::size_t at)
    {
        for (; locals < lines.locals.size() && lines.locals[locals].at < at; locals++) {
            const LocalWrite &w = lines.locals[locals];
            if (w.depth >= open.size())
                continue;
            std::vector<const LocalWrite *> &kept = open[w.depth].locals;
            const auto same = std::find_if(
                kept.begin(), kept.end(), [&](const LocalWrite *k) { return k->local == w.local; });
            if (same == kept.end())
                kept.push_back(&w);
            else
                *same = &w;
        }
    }

    // Reads on to index from: the frames open there, one entered there
    // among them, with the stores made before it.
    void advance(std::size_t from)
    {
        for (; frames < lines.frames.size() && lines.frames[frames].at <= from; frames++) {
            const FrameChange &change = lines.frames[frames];
            keep_stores_before(change.at);
            open.resize(change.depth + 1, OpenFrame{"", {}});
            if (change.function != nullptr)
                open[change.depth] = {change.function, {}};
        }
        keep_stores_before(from);
    }
};

// The part [from, to) of lines, the replay read on to from (froms of
// successive parts never go back).
TracedLines slice_from(const TracedLines &lines, std::size_t from, std::size_t to,
                       FrameReplay &replay)
{
    TracedLines out;
    to = std::min(to, lines.order.size());
    if (from >= to)
        return out;
    out.files = lines.files;
    out.order.assign(lines.order.begin() + static_cast<std::ptrdiff_t>(from),
                     lines.order.begin() + static_cast<std::ptrdiff_t>(to));
    std::size_t file = 0;
    for (const auto &s : lines.switches) {
        if (s.first <= from)
            file = s.second;
        else if (s.first < to)
            out.switches.emplace_back(s.first - from, s.second);
    }
    if (file != 0)
        out.switches.insert(out.switches.begin(), {0, file});
    cut_loops(lines, from, to, out);
    for (const LineWrite &w : lines.writes)
        if (w.at >= from && w.at < to)
            out.writes.push_back({w.at - from, w.slot, w.value});

    replay.advance(from);
    const std::vector<OpenFrame> &open = replay.open;
    for (std::size_t depth = 0; depth < open.size(); depth++)
        out.frames.push_back({0, depth, open[depth].function});
    // A store is in the frame running at its index: only the running
    // frame's locals can stand at 0.
    if (!open.empty())
        for (const LocalWrite *w : open.back().locals)
            out.locals.push_back({0, open.size() - 1, w->local, w->value});
    for (std::size_t f = replay.frames; f < lines.frames.size() && lines.frames[f].at < to; f++) {
        FrameChange change = lines.frames[f];
        change.at -= from;
        out.frames.push_back(change);
    }
    for (std::size_t l = replay.locals; l < lines.locals.size() && lines.locals[l].at < to; l++) {
        LocalWrite w = lines.locals[l];
        w.at -= from;
        out.locals.push_back(std::move(w));
    }
    return out;
}

} // namespace

TracedLines slice_lines(const TracedLines &lines, std::size_t from, std::size_t to)
{
    FrameReplay replay{lines, {}};
    return slice_from(lines, from, to, replay);
}

std::vector<TracedLines> cut_lines(const TracedLines &lines,
                                   const std::vector<std::pair<std::size_t, std::size_t>> &spans)
{
    std::vector<TracedLines> parts;
    FrameReplay replay{lines, {}};
    for (const auto &span : spans)
        parts.push_back(slice_from(lines, span.first, span.second, replay));
    return parts;
}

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

// The line marks' receiving end: the callbacks the marked code calls, a
// trace built from them as they arrive (frames for calls, loop runs and
// their iterations), and the trace cut into parts. Its JSON and its
// folded terminal lines are line_output.cpp's.
#include "line_trace.h"

#include <algorithm>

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
    out.carried = out.locals.size();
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

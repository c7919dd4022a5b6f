#!/usr/bin/env python3
"""Runs the benchmark suite and the start-up measurements, and reads them.

  bench.py suite BENCH OUT.json [REPETITIONS] [FILTER]
      One process of BENCH (demo_bench) a family and size, REPETITIONS
      repetitions of every side, shuffled together by Google Benchmark's
      random interleaving. Writes each repetition's times to OUT.json.
  bench.py startup BUILD OUT.json PROGRAM...
      Instructions of each whole process under callgrind, and wall time
      taken round-robin over the programs and the empty baselines in a
      shuffled order each round. Writes OUT.json.
  bench.py report RESULTS GOALS.json
      Reads RESULTS/run-*/suite.json and startup.json, writes suite.md,
      startup.md and goals.md there, and draws the plots with gnuplot.
      Exits 1 when a run disagreed with its peer, not when a goal is missed.

A figure is the median over rounds of a ratio: round k pairs the k-th
repetition of our side with the k-th of the peer's. Its spread is the 10th
and 90th percentile of the same rounds. A goal is met only when the median
of every run meets it.
"""
import concurrent.futures
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

# Seconds of measuring a repetition, by family: long enough that the timer's
# resolution and one preemption stay small, short enough for 31 rounds.
MIN_TIME = {"decimal_convert": 0.02, "binary_convert": 0.02, "avl_insert": 0.05,
            "dijkstra_dense": 0.05, "dijkstra_sparse": 0.05}

# The ratios each family reports: (numerator side, denominator side, what
# the denominator is). The first of a family is its headline figure.
RATIOS = {
    "decimal_convert": [("ours", "from_chars", "std::from_chars, base 2")],
    "binary_convert": [("ours", "to_chars_malloc", "std::to_chars + malloc"),
                       ("ours", "to_chars", "bare std::to_chars (the floor)"),
                       ("to_chars_malloc", "to_chars", "bare std::to_chars: the allocation's share")],
    "avl_insert": [("ours", "std_set", "std::set<int>::insert")],
    "dijkstra_dense": [("ours", "adjacency_list", "Boost adjacency_list"),
                       ("ours", "csr", "Boost compressed_sparse_row_graph"),
                       ("ours", "walk", "a bare walk over our edge lists")],
    "dijkstra_sparse": [("ours", "adjacency_list", "Boost adjacency_list"),
                        ("ours", "csr", "Boost compressed_sparse_row_graph")],
}

# The side a family's unit of size counts, for the tables.
SIZE_UNIT = {"decimal_convert": "digits", "binary_convert": "bits", "avl_insert": "keys",
             "dijkstra_dense": "nodes", "dijkstra_sparse": "nodes"}


def fail(message):
    print(f"bench.py: {message}", file=sys.stderr)
    sys.exit(1)


def split_name(name):
    """family/side/size -> (family, side, size)."""
    family, side, size = name.split("/")
    return family, side, int(size)


def significant(value, digits=5):
    """value to that many significant digits: the timer tells no more."""
    return float(f"{value:.{digits}g}")


def to_ns(value, unit):
    return value * {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]


# ---------------------------------------------------------------- the suite

def run_suite(bench, out, repetitions=31, name_filter=""):
    listed = subprocess.run([bench, "--benchmark_list_tests=true"], check=True,
                            capture_output=True, text=True)
    names = (listed.stdout + listed.stderr).split()
    groups = []
    for name in names:
        family, _, size = split_name(name)
        if (family, size) not in groups and re.search(name_filter, f"{family}/{size}"):
            groups.append((family, size))
    if not groups:
        fail(f"no benchmark matches {name_filter!r}")
    repetitions_seen = []
    context = None
    scratch = Path(out).with_suffix(".part.json")
    for family, size in groups:
        print(f"  {family}/{size}", file=sys.stderr, flush=True)
        subprocess.run([bench, f"--benchmark_filter=^{family}/[^/]+/{size}$",
                        f"--benchmark_repetitions={repetitions}",
                        "--benchmark_enable_random_interleaving=true",
                        f"--benchmark_min_time={MIN_TIME[family]}",
                        f"--benchmark_out={scratch}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(scratch) as f:
            data = json.load(f)
        context = context or data["context"]
        for b in data["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            entry = {"name": b["run_name"], "repetition": b.get("repetition_index", 0),
                     "cpu_ns": significant(to_ns(b["cpu_time"], b["time_unit"])),
                     "real_ns": significant(to_ns(b["real_time"], b["time_unit"])),
                     "iterations": b["iterations"]}
            if b.get("error_occurred"):
                entry["error"] = b.get("error_message", "failed")
            for counter in ("edges", "node_bytes"):
                if counter in b:
                    entry[counter] = b[counter]
            repetitions_seen.append(entry)
    scratch.unlink()
    keep = ("date", "host_name", "num_cpus", "mhz_per_cpu", "caches", "load_avg",
            "library_build_type")
    write_json(out, {"context": {k: context[k] for k in keep if k in context},
                     "repetitions": repetitions, "benchmarks": repetitions_seen})


def write_json(path, data):
    """One benchmark entry a line: small diffs, still plain JSON."""
    with open(path, "w") as f:
        f.write("{\n")
        items = list(data.items())
        for i, (key, value) in enumerate(items):
            end = ",\n" if i + 1 < len(items) else "\n"
            if isinstance(value, list):
                f.write(f"  {json.dumps(key)}: [\n")
                f.write(",\n".join("    " + json.dumps(v) for v in value))
                f.write(f"\n  ]{end}")
            else:
                f.write(f"  {json.dumps(key)}: {json.dumps(value)}{end}")
        f.write("}\n")


# ----------------------------------------------------------------- start-up

def callgrind_instructions(binary):
    """Instructions of the whole process, loader and library start-up too,
    in this process's environment: the C library's start-up work grows
    with the environment's size (about 25,000 instructions between an
    empty one and a shell's), on every program alike."""
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        fail("valgrind is not on PATH")
    done = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                           binary], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True, check=True)
    found = re.search(r"Collected : *(\d+)", done.stderr)
    if found is None:
        fail(f"no instruction count from callgrind for {binary}")
    return int(found.group(1))


def write_calls(binary, to_pipe):
    """How many write calls to standard output the program makes."""
    trace = Path(f"/tmp/bench-strace-{os.getpid()}.txt")
    try:
        command = ["strace", "-qq", "-e", "trace=write", "-o", str(trace), binary]
        if to_pipe:
            subprocess.run(command, check=True, stdout=subprocess.PIPE)
        else:
            with open(f"{trace}.out", "w") as sink:
                subprocess.run(command, check=True, stdout=sink)
            os.unlink(f"{trace}.out")
        return sum(1 for line in trace.read_text().splitlines() if line.startswith("write(1,"))
    finally:
        trace.unlink(missing_ok=True)


def run_startup(build, out, programs, rounds=300):
    build = Path(build)
    binaries = {"empty_c": build / "benchmarks/empty_c", "empty_cxx": build / "benchmarks/empty_cxx"}
    binaries.update({p: build / p / p for p in programs})
    static = build / "benchmarks/empty_static"
    for name, path in binaries.items():
        if not os.access(path, os.X_OK):
            fail(f"{name}: no executable {path}")
    counted = dict(binaries, **({"empty_static": static} if os.access(static, os.X_OK) else {}))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        instructions = dict(zip(counted, pool.map(callgrind_instructions, map(str, counted.values()))))

    # Wall time: every round starts each binary once, in an order shuffled
    # afresh, so drift over the run lands on all of them alike.
    devnull = os.open(os.devnull, os.O_WRONLY)
    order = list(binaries)
    wall = {name: [] for name in order}
    shuffle = random.Random(14)

    def start(path):
        begin = time.perf_counter_ns()
        pid = os.posix_spawn(str(path), [str(path)], os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter_ns() - begin
        if os.waitstatus_to_exitcode(status) != 0:
            fail(f"{path} failed")
        return elapsed

    for name in order:  # warm the page cache and the loader's
        start(binaries[name])
    for _ in range(rounds):
        shuffle.shuffle(order)
        for name in order:
            wall[name].append(start(binaries[name]))
    os.close(devnull)
    pellimore = binaries.get("Pellimore")
    writes = ({"pipe": write_calls(str(pellimore), True), "file": write_calls(str(pellimore), False)}
              if pellimore else {})
    write_json(out, {"programs": programs, "environment_variables": len(os.environ),
                     "instructions": instructions,
                     "wall_ns": wall, "pellimore_writes": writes})


# ------------------------------------------------------------------- report

def spread(values):
    """Median, 10th and 90th percentile."""
    values = sorted(values)
    if len(values) < 3:
        return statistics.median(values), values[0], values[-1]
    deciles = statistics.quantiles(values, n=10, method="inclusive")
    return statistics.median(values), deciles[0], deciles[8]


def load_runs(results):
    runs = sorted(Path(results).glob("run-*"), key=lambda p: int(p.name.split("-")[1]))
    if not runs:
        fail(f"no run-N folders in {results}")
    return runs


def suite_figures(data):
    """{(family, size): {(num, den): (median, p10, p90)}} and the per-side times."""
    by_side = {}
    errors = []
    for b in data["benchmarks"]:
        if "error" in b:
            errors.append(f"{b['name']}: {b['error']}")
            continue
        family, side, size = split_name(b["name"])
        by_side.setdefault((family, size), {}).setdefault(side, {})[b["repetition"]] = b
    figures, times = {}, {}
    for (family, size), sides in by_side.items():
        for num, den, _ in RATIOS.get(family, []):
            if num not in sides or den not in sides:
                continue
            rounds = sorted(set(sides[num]) & set(sides[den]))
            ratios = [sides[num][k]["cpu_ns"] / sides[den][k]["cpu_ns"] for k in rounds]
            figures.setdefault((family, size), {})[(num, den)] = spread(ratios)
        for side, reps in sides.items():
            times[(family, size, side)] = statistics.median(r["cpu_ns"] for r in reps.values())
    return figures, times, errors, by_side


def shown_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} us"
    return f"{ns:.1f} ns"


def shown_figure(fig):
    median, low, high = fig
    return f"{median:.2f} ({low:.2f} to {high:.2f})"


def grouped(n):
    return f"{n:,}"


def startup_figures(data, baseline):
    wall = data["wall_ns"]
    figures = {}
    for name, times in wall.items():
        ratios = [t / b for t, b in zip(times, wall[baseline])]
        figures[name] = (statistics.median(times), spread(ratios))
    return figures


def report(results, goals_file):
    results = Path(results)
    with open(goals_file) as f:
        goals = json.load(f)
    runs = load_runs(results)
    suites, startups = [], []
    failed = []
    for run in runs:
        if (run / "suite.json").exists():
            with open(run / "suite.json") as f:
                suite = json.load(f)
            figures, times, errors, by_side = suite_figures(suite)
            failed += [f"{run.name}: {e}" for e in errors]
            suites.append({"figures": figures, "times": times, "by_side": by_side,
                           "repetitions": suite["repetitions"]})
        if (run / "startup.json").exists():
            with open(run / "startup.json") as f:
                startups.append(json.load(f))
    machine = (results / "machine.txt").read_text().strip() if (results / "machine.txt").exists() else ""
    if suites:
        write_suite(results, machine, suites)
    verdicts = write_startup(results, machine, startups, goals["startup"]) if startups else []
    verdicts = suite_goals(goals["suite"], suites) + verdicts if suites else verdicts
    lines = ["# Goals", "", machine, "",
             "A goal is met only when every run meets it; the figures are each run's median "
             "(see suite.md and startup.md for their spread).", "",
             "| goal | " + " | ".join(f"run {i + 1}" for i in range(len(runs))) + " | verdict |",
             "|---|" + "---:|" * len(runs) + "---|"]
    for what, values, met in verdicts:
        values = values + [""] * (len(runs) - len(values))
        lines.append(f"| {what} | " + " | ".join(values) + f" | {'met' if met else 'missed'} |")
    lines.append("")
    (results / "goals.md").write_text("\n".join(lines))
    print("\n".join(lines))

    if suites:
        draw_plots(results, suites)
    if failed:
        fail("a case failed its check:\n  " + "\n  ".join(failed))


def write_suite(results, machine, suites):
    """suite.md: every ratio of every run, and run 1's times."""
    header = [f"{machine}", "",
              f"{len(suites)} whole runs; each figure is the median over the rounds of one run "
              f"({suites[0]['repetitions']} rounds: round k pairs the k-th repetitions of the two "
              "sides, shuffled together in one process), with the 10th and 90th percentile of the "
              "same rounds in brackets. CPU time of the measuring thread.", ""]

    # The suite's ratios, one row a case and size, one column a run.
    lines = ["# Benchmark ratios", "", *header]
    run_heads = " | ".join(f"run {i + 1}" for i in range(len(suites)))
    for family, ratios in RATIOS.items():
        keys = sorted({size for (fam, size) in suites[0]["figures"] if fam == family})
        if not keys:
            continue
        lines += [f"## {family}", "",
                  f"| {SIZE_UNIT[family]} | ratio | against | {run_heads} | medians' spread |",
                  "|---:|---|---|" + "---:|" * len(suites) + "---:|"]
        for size in keys:
            for num, den, what in ratios:
                row = [s["figures"].get((family, size), {}).get((num, den)) for s in suites]
                if any(r is None for r in row):
                    continue
                medians = [r[0] for r in row]
                lines.append(f"| {size} | {num}/{den} | {what} | "
                             + " | ".join(shown_figure(r) for r in row)
                             + f" | {100 * (max(medians) / min(medians) - 1):.0f}% |")
        order = []
        for num, den, _ in ratios:
            order += [side for side in (num, den) if side not in order]
        lines += ["", "Median time of one call, all rounds of run 1:", "",
                  f"| {SIZE_UNIT[family]} | " + " | ".join(order) + " |",
                  "|---:|" + "---:|" * len(order)]
        for size in keys:
            lines.append(f"| {size} | " + " | ".join(
                shown_time(suites[0]["times"][(family, size, side)]) for side in order) + " |")
        sizes = {side: reps[0]["node_bytes"] for side, reps in
                 suites[0]["by_side"][(family, keys[0])].items() if "node_bytes" in reps[0]}
        if sizes:
            lines += ["", "Bytes a node: " + ", ".join(f"{side} {n:.0f}" for side, n in sizes.items())
                      + " (before the allocator's header)."]
        lines.append("")
    (results / "suite.md").write_text("\n".join(lines))


def write_startup(results, machine, startups, start_goal):
    """startup.md, and the start-up goals' verdicts."""
    base = start_goal["baseline"]
    first = startups[0]
    programs = first["programs"]
    names = ["empty_c", "empty_cxx", *programs]
    walls = [startup_figures(s, base) for s in startups]
    lines = ["# Start-up cost", "", machine, "",
             f"Instructions of each whole process under callgrind (dynamic loader and library "
             f"start-up included), and wall time from start to exit, {len(first['wall_ns'][base])} "
             "rounds a run, each round starting every binary once in a shuffled order; the "
             f"wall figure is the median time, then the median over the rounds of the ratio to "
             f"`{base}` in the same round, with the 10th and 90th percentile. Standard output "
             "goes to the null device, and every program gets the caller's environment "
             f"({first.get('environment_variables', '?')} variables; the C library's start-up "
             "work grows with it). `empty_c` is an empty C program; `empty_cxx` an empty C++ "
             "program linked `--no-as-needed`, so that it loads libstdc++.",
             "",
             "| program | instructions | ratio to empty_c | ratio to empty_cxx | "
             + " | ".join(f"wall, run {i + 1}" for i in range(len(startups))) + " |",
             "|---|---:|---:|---:|" + "---:|" * len(startups)]
    for name in names:
        counts = sorted({s["instructions"][name] for s in startups})
        count = grouped(counts[0]) if len(counts) == 1 else f"{grouped(counts[0])} to {grouped(counts[-1])}"
        worst = counts[-1]
        lines.append(f"| {name} | {count} | {worst / first['instructions']['empty_c']:.2f} | "
                     f"{worst / first['instructions']['empty_cxx']:.2f} | "
                     + " | ".join(f"{w[name][0] / 1e3:.0f} us, {shown_figure(w[name][1])}"
                                  for w in walls) + " |")
    if "empty_static" in first["instructions"]:
        lines += ["", f"The static-link floor, `empty_static` (an empty C program linked "
                  f"`-static`): {grouped(first['instructions']['empty_static'])} instructions."]
    writes = first.get("pellimore_writes")
    if writes:
        lines += ["", f"Pellimore's {start_goal['per_line']['lines']} lines leave in "
                  f"{writes['pipe']} write calls to a pipe and {writes['file']} to a file."]
    lines.append("")
    (results / "startup.md").write_text("\n".join(lines))

    verdicts = []
    limit = start_goal["at_most"]
    per_line = start_goal["per_line"]
    for name in programs:
        if name == per_line["program"]:
            values = [(s["instructions"][name] - s["instructions"][base]) / per_line["lines"]
                      for s in startups]
            verdicts.append((f"{name}: (instructions − {base}'s) / {per_line['lines']} lines "
                             f"< {grouped(per_line['below'])}", [f"{v:.0f}" for v in values],
                             all(v < per_line["below"] for v in values)))
        else:
            values = [s["instructions"][name] / s["instructions"][base] for s in startups]
            verdicts.append((f"{name}: instructions ≤ {limit} × {base}'s",
                             [f"{v:.2f}" for v in values], all(v <= limit for v in values)))
    return verdicts


def suite_goals(goals, suites):
    """Each suite goal's verdict, a size a row."""
    verdicts = []
    for goal in goals:
        family, num, den, limit = goal["case"], goal["ours"], goal["peer"], goal["at_most"]
        sizes = goal.get("sizes") or sorted({size for (fam, size) in suites[0]["figures"] if fam == family})
        for size in sizes:
            medians = [s["figures"].get((family, size), {}).get((num, den)) for s in suites]
            if any(m is None for m in medians):
                verdicts.append((f"{family} at {size}: {goal['says']}", ["not run"], False))
                continue
            verdicts.append((f"{family} at {size} {SIZE_UNIT[family]}: {num}/{den} ≤ {limit} "
                             f"({goal['says']})", [f"{m[0]:.2f}" for m in medians],
                             all(m[0] <= limit for m in medians)))
    return verdicts


PLOTS = [
    ("decimal_convert", "Binary text to integer", "digits", False, "ns",
     [("ours", "decimal_convert (strict)"), ("from_chars", "std::from_chars")]),
    ("binary_convert", "Integer to binary text, new buffer", "significant bits", False, "ns",
     [("ours", "binary_convert"), ("to_chars_malloc", "std::to_chars + malloc"),
      ("to_chars", "std::to_chars, no allocation")]),
    ("avl_insert", "Insertion of n random keys", "n", True, "us",
     [("ours", "AVL tree"), ("std_set", "std::set<int>")]),
]


def draw_plots(results, suites):
    """One SVG per algorithm: median time of run 1 against size."""
    times = suites[0]["times"]
    plots = PLOTS + [("dijkstra", "Shortest paths from one source", "nodes", True, "us",
                      [("dijkstra_dense/ours", "dense, linear scan"),
                       ("dijkstra_dense/adjacency_list", "dense, Boost adjacency_list"),
                       ("dijkstra_dense/csr", "dense, Boost CSR"),
                       ("dijkstra_sparse/ours", "sparse, linear scan"),
                       ("dijkstra_sparse/adjacency_list", "sparse, Boost adjacency_list"),
                       ("dijkstra_sparse/csr", "sparse, Boost CSR")])]
    scale = {"ns": 1.0, "us": 1e3}
    for name, title, xlabel, logx, unit, series in plots:
        blocks, titles = [], []
        for side, label in series:
            family, side = side.split("/") if "/" in side else (name, side)
            points = sorted((size, t / scale[unit]) for (fam, size, s), t in times.items()
                            if fam == family and s == side)
            if points:
                blocks.append("\n".join(f"{x} {y:.6g}" for x, y in points) + "\ne")
                titles.append(label)
        if not blocks:
            continue
        plot_line = ", ".join(f"'-' using 1:2 with linespoints pointtype 7 pointsize 0.6 title '{t}'"
                              for t in titles)
        script = "\n".join([
            "set terminal svg size 640,400 dynamic font 'sans,11'",
            f"set output '{results / (name + '.svg')}'",
            f"set title '{title}'", f"set xlabel '{xlabel}'", f"set ylabel 'time, {unit}'",
            "set key top left", "set grid", "set logscale y", "set format y '%g'",
            "set offsets graph 0.03, graph 0.03, 0, 0",
            "set logscale x" if logx else "", "set autoscale xfix",
            f"plot {plot_line}", *blocks, ""])
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main(argv):
    if len(argv) < 2:
        fail(__doc__)
    command, args = argv[1], argv[2:]
    if command == "suite" and len(args) >= 2:
        run_suite(args[0], args[1], int(args[2]) if len(args) > 2 else 31,
                  args[3] if len(args) > 3 else "")
    elif command == "startup" and len(args) >= 3:
        run_startup(args[0], args[1], args[2:])
    elif command == "report" and len(args) == 2:
        report(args[0], args[1])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)

// The benchmark families, each registered by its own source so that every
// case of ours runs right beside its peers at the same size. Names are
// family/side/size; scripts/bench.sh runs one family and size a process.
#ifndef SUITES_H
#define SUITES_H

// decimal_convert against std::from_chars, binary_convert against std::to_chars.
void register_conversions();

// AVL insertion against std::set<int>::insert.
void register_avl();

// The all-sources program's dijkstra against Boost.Graph's, on dense and sparse graphs.
void register_shortest_paths();

#endif

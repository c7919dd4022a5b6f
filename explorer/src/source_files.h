// The programs' source files as the build embeds them, byte for byte: the
// generated table's own declarations, apart from sources.h so that the
// generated table compiles with nothing more than it needs.
#ifndef EXPLORER_SOURCE_FILES_H
#define EXPLORER_SOURCE_FILES_H

#include <cstddef>

struct SourceFile {
    const char *path; // from the project root, as "shared/graph.cpp"
    const char *text;
    std::size_t size;
};

extern const SourceFile program_sources[];
extern const std::size_t program_source_count;

#endif

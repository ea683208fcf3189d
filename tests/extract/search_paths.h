#pragma once

#include "extract/search_kernels.h"

#include <vector>

// The search paths that this build and CPU offer: the plain one, and the vector one where it
// is available.
inline std::vector<SearchKernels::Path> offeredPaths() {
    std::vector<SearchKernels::Path> paths{SearchKernels::Path::plain};
    if (SearchKernels::vectorAvailable()) {
        paths.push_back(SearchKernels::Path::vector);
    }
    return paths;
}

inline const char* nameOf(SearchKernels::Path path) {
    return path == SearchKernels::Path::plain ? "plain path" : "vector path";
}

// Makes a path the current one for its lifetime.
class PathChoice {
  public:
    explicit PathChoice(SearchKernels::Path path) { SearchKernels::usePath(path); }
    ~PathChoice() { SearchKernels::usePath(before_); }
    PathChoice(const PathChoice&) = delete;
    PathChoice& operator=(const PathChoice&) = delete;

  private:
    SearchKernels::Path before_ = SearchKernels::currentPath();
};

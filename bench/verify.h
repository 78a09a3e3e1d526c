// The benchmarks' one check of a result against its GMP twin, made before
// any timing: a row that computes something else ends the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void Verify(bool Ok, const std::string& What) {
  if (!Ok) {
    std::fprintf(stderr, "benchmark result differs from GMP: %s\n", What.c_str());
    std::exit(1);
  }
}

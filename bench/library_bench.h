// What every benchmark of the game's libraries shares: its settings and a main that binds from bin/.
#pragma once

#include "platform/library_binding.h"

#include <benchmark/benchmark.h>

// Milliseconds, five repetitions, only the aggregates: the settings every comparison here uses.
inline void register_timed(const char* name, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The body of each benchmark program's main: the libraries come from the game's bin/.
inline int run_library_benchmarks(int argc, char** argv) {
    bound_library::set_folder(TWK_BIN_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

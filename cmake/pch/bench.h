// What the benchmark programs share.
#pragma once

#include "engine.h"

#include <benchmark/benchmark.h>

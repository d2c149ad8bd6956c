#include "twinfold/command/engine.h"

RunEngine::RunEngine(PairCompared compares) { comparisons_.For(std::move(compares)); }

RunEngine::~RunEngine() = default;

#include "twinfold/command/engine.h"

void RunEngine::Start(unsigned workers, PairCompared compares) {
    workers_.Start(workers);
    comparisons_.For(std::move(compares));
}

void RunEngine::EndPair() {
    // The next pair may reach the same files under other names (a link, a
    // path through ".."), which no declared effect shows: it starts once
    // this one's work has ended.
    retirements_.Settle();
    readAhead_.Drop();
}

void RunEngine::End() {
    retirements_.Settle();
    retirements_.HaltIfInterrupted();
    workers_.Stop();
}

RunEngine::~RunEngine() { workers_.Stop(); }

// The one part of each kind that the running engine installed (see
// twinfold/command/engine.h): the door through which the free calls of a
// part reach it, so that the many callers below the engine need no
// reference to it. Installed on the run's thread before any worker starts,
// and cleared after they all ended; null outside a run, where the doors act
// as a run without workers does. A test installs the parts it makes.
#pragma once

template <class Part>
class Installed {
public:
    explicit Installed(Part& part) { Slot() = &part; }
    ~Installed() { Slot() = nullptr; }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    static Part* Get() { return Slot(); }

private:
    static Part*& Slot() {
        static Part* part = nullptr;
        return part;
    }
};

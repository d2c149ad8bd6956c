/*
 * Hands out one shared, writable options object, built on first use.
 */
#include "twinfold/command/run_options.h"

RunOptions& Options() {
    static RunOptions options;
    return options;
}

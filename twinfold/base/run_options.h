// The switch values of a run: written while the invocation is read, read-only
// afterwards. A leaf header that both halves of the program use.
#pragma once
#include <string>
#include <vector>

struct RunOptions {
    bool Quiet = false;        // "/q": no per-file messages
    bool Recurse = false;      // "/r", "/r#"; "/nr" clears
    bool SkipSubdirs = false;  // "/r#"
    std::string RecurseSkips;  // the characters after "/r"
    float PtoUse = 2.0f;       // "/p": probability of acting on a marked file
    bool Terminate = true;     // "/t"; "/nt" clears
    bool CtrlZ = false;        // "/ctrlz"; "/nctrlz" clears
    bool Confirm = false;      // "/c"; "/nc" clears
    unsigned Jobs = 0;         // "/j#": workers; 0 the default, 1 none
    std::vector<std::string> ExcludeMasks;  // "/x" masks: names left out of both lists
    bool Hidden = false;       // "/h": hidden (Windows: and system) files in the lists
    bool DryRun = false;       // "/n": print what would be done, change nothing
    bool Summary = false;      // "/s": the summary line at the end
    unsigned Retries = 0;      // "/w#": retries of an operation whose error may pass
    bool Force = false;        // "/force": a mirror deletes past its guard
    std::string Versions;      // "/v:<folder>": where replaced and deleted files go
    bool FindMoves = false;    // "/moves": a mirror renames what moved instead of copying it
};

// The one record of the run.
RunOptions& Options();
// Whether the walk leaves out a subdirectory of this name: "/r" followed by
// characters (by its first character, in either case), or an excluded name.
bool SkipsSubdir(const std::string& name);
// Whether a "/x" mask matches the name (Windows wildcard rules): such files
// and subdirectories are left out of both lists, as system entries are.
bool Excluded(const std::string& name);

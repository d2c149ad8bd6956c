/*
 * Gives a target entry the spelling its source partner has. TakeSpellings walks the pairs noted in
 * the Partner indexes and hands each differing one to TakeSpelling, which waits for work on those
 * paths, renames and prints the line. The target's entry takes the new name only when that returns
 * true, which a dry run also does.
 */
#include "twinfold/lists/spellings.h"

#include "platform/case_folding.h"
#include "twinfold/base/messages.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/name_key.h"

bool TakesSpellings() { return NativeNameRule() == NameRule::Exact; }

bool TakeSpelling(const std::string& dir, const std::string& old, const std::string& wanted, bool isDir) {
    const std::string from = dir + old, to = dir + wanted;
    if (isDir) WaitForEffects(Effects{.makesOrRemoves = {PathKey(from)}}, Removes::Yes);
    else WaitForEffects(Effects{.writes = {PathKey(from), PathKey(to)}}, Removes::Yes);
    if (Options().DryRun || plat::RespellName(dir, old, wanted)) {
        if (!Options().DryRun) {
            if (isDir) NoteDirMadeOrRemoved(from);
            else NoteTouched(dir);
        }
        if (!Options().Quiet) PrintInOrder("Renaming " + from + " to " + to + "\n");
        return true;
    }
    RunWarning("Unable to rename " + from + " to " + to);
    return false;
}

void TakeSpellings(const FileList& source, FileList& target) {
    if (!TakesSpellings() || source.Names != NameRule::IgnoreCase) return;
    for (const FileInf& entry : source.Files) {
        // Partner is an index into target.Files, negative for none, so it means something only
        // while source is paired with this very list.
        if (entry.LeftAlone || entry.Partner < 0 || source.PairedWith != &target) continue;
        FileInf& partner = target.Files[static_cast<std::size_t>(entry.Partner)];
        if (partner.LeftAlone || partner.Name == entry.Name) continue;
        if (TakeSpelling(target.MyPath, partner.Name, entry.Name, false)) partner.Name = entry.Name;
    }
}

// Journals of saves made as one (a round's statistics, a golfer's rename):
// platform::CompleteFileGroup at start, inside a folder of the harness's own.
#include <sys/stat.h>

#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/atomic_file.h"

namespace {

const std::string& Root() {
    static const std::string root = [] {
        std::string r = fuzz::TempPath("group");
        mkdir(r.c_str(), 0755);
        mkdir((r + "/Players").c_str(), 0755);
        return r;
    }();
    return root;
}

std::string Journal(const std::string& pid, const std::string& lines) {
    return "file group 1\n" + pid + "\n" + lines + "end\n";
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    const std::string& root = Root();
    seeds.Add("two files", Journal("12345", root + "/{AB}.sta\n" + root + "/Players/Robin.plr\n"));
    seeds.Add("outside", Journal("12345", root + "/../x.plr\n"));
    seeds.Add("no end", "file group 1\n12345\n" + root + "/{AB}.sta\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = Root();
    static const std::string journal = root + "/round.jnl";
    // Scratch files a kill could have left for the seeds' targets.
    for (const char* name : {"/{AB}.sta.tmp.12345", "/Players/Robin.plr.tmp.12345"})
        fuzz::WriteFile(root + name, reinterpret_cast<const uint8_t*>("new"), 3);
    fuzz::WriteFile(journal, data, size);
    const int replaced = platform::CompleteFileGroup(journal, root);
    struct stat st;
    if (replaced < -1 || stat(journal.c_str(), &st) == 0) __builtin_trap();  // the journal always goes
    return 0;
}

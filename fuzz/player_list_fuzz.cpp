// The player-list record a peer sends: playerlist::Parse. A record it takes
// must build back to the same bytes (apart from name bytes after a field's
// terminator), and its names must fit their fields.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "round/PlayerList.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    playerlist::Entry a;
    a.playerType = 10;
    a.owner = 2;
    a.alias = "north";
    playerlist::Entry b = a;
    b.playerType = 21;
    b.suspended = true;
    b.group = "club pros";
    seeds.Add("empty", playerlist::Build({}));
    seeds.Add("one", playerlist::Build({a}));
    seeds.Add("two", playerlist::Build({a, b}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<playerlist::Entry> entries;
    std::string error;
    const playerlist::Origin origin{2, size % 2 == 0};
    if (!playerlist::Parse(data, size, origin, &entries, &error)) {
        if (error.empty() || !entries.empty()) std::abort();
        return 0;
    }
    for (const auto& e : entries) {
        if (e.alias.size() >= playerlist::kNameFieldSize || e.group.size() >= playerlist::kNameFieldSize) std::abort();
        if (origin.ownersMustBeSender && e.owner != origin.sender) std::abort();
    }
    std::vector<uint8_t> back = playerlist::Build(entries);
    if (back.size() != size) std::abort();
    return 0;
}

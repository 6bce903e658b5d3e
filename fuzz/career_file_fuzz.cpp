// Career files: the parser on raw bytes, then a byte-identical round trip of
// whatever it accepted.
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/career/CareerFile.h"

namespace career = golfsim::career;

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Data/Career/Amateur.gcf");
    career::Career c;
    std::string path = fuzz::TempPath("seed.gcf");
    c.Write(path.c_str());
    seeds.AddFile("empty", path);
    career::Event e;
    e.id = c.nextId++;
    e.name = "Open";
    e.opponents = "Pro 1";
    e.year = 2004;
    e.rounds.resize(2);
    e.results.push_back({"Ann", 71, 1, 500});
    c.events.push_back(e);
    c.Write(path.c_str());
    seeds.AddFile("one event", path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    career::Career c;
    if (!c.Parse(data, size)) return 0;
    const std::vector<uint8_t> bytes = c.Serialise();
    career::Career again;
    if (!again.Parse(bytes.data(), bytes.size()) || again.Serialise() != bytes) std::abort();
    return 0;
}

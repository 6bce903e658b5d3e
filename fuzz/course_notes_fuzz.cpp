// Course-notes files: Parse on any bytes, then the load of the same bytes
// from disk. What is accepted writes back to a file that parses the same.
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "hud/CourseNotes.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Data/CaddieBook/Course Notes/Heathfield.crs");
    coursenotes::NotesBook book;
    seeds.Add("empty", coursenotes::Serialize(book));
    for (int i = 0; i < coursenotes::kHoles; ++i) book.descriptions[i] = "A hole of " + std::to_string(i + 1) + ".";
    book.notes[4] = "Aim left of the water.";
    seeds.Add("described", coursenotes::Serialize(book));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    coursenotes::NotesBook book;
    if (coursenotes::Parse(data, size, &book)) {
        std::vector<uint8_t> again = coursenotes::Serialize(book);
        coursenotes::NotesBook round;
        if (!coursenotes::Parse(again.data(), again.size(), &round)) std::abort();
        if (round.descriptions != book.descriptions || round.notes != book.notes) std::abort();
    }
    static const std::string path = fuzz::TempPath("notes.kvn");
    fuzz::WriteFile(path, data, size);
    coursenotes::NotesBook loaded;
    coursenotes::LoadResult r = coursenotes::Load(path.c_str(), &loaded);
    if (r == coursenotes::LoadResult::Missing) std::abort();
    return 0;
}

#include "setup/SeasonSelectionMemory.h"

#include <algorithm>
#include <cstring>

SeasonSelectionMemory::State SeasonSelectionMemory::shared{};

void SeasonSelectionMemory::SelectSeason(int season) {
    shared = State{};
    shared.season = season;
}

void SeasonSelectionMemory::SetName(const char* text) {
    const char* s = text ? text : "";
    const size_t n = std::min<size_t>(std::strlen(s), kMaxName);
    std::memcpy(shared.name, s, n);
    shared.name[n] = '\0';
    shared.hasName = true;
}

void SeasonSelectionMemory::ResetForTest() { shared = State{}; }

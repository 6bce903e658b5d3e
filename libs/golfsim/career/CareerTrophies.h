// Career trophies: what each pays, and how they are kept in the career
// golfer's player file.
#pragma once

#include <cstdint>

class CareerPlayer;
class TBFile;

namespace golfsim::career {

// The prize trophy k pays when it is won (0 outside 0..18).
int TrophyPrize(int k);

// The trophy prizes after the career record (player files of version 2 on):
// nineteen int32, none negative.
bool WriteTrophies(TBFile& f, const int32_t (&prizes)[19]);
bool ReadTrophies(TBFile& f, int32_t (&prizes)[19]);

}  // namespace golfsim::career

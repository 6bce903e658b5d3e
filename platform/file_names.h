// Names that the program joins to a folder to make a file's path: a saved
// game, a replay, a golfer, a season.
#pragma once

namespace platform {

// True when the name, joined to a folder, still names a file of that
// folder: not empty, not "." or "..", no '/' or '\\', no ':' (a drive or a
// stream of another file, on the system program paths come from), no
// control character. Dots inside a name are ordinary ("Round 1..2").
bool StaysInFolder(const char* name);

}  // namespace platform

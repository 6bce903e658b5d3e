// The demo course's notes file: a description of every hole and 18 empty
// player notes, in the course-notes file layout (two tables of 18 uint32
// lengths, each counting the closing NUL, then the texts).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds the notes file in memory and writes it in one go. WriteDemoCourseNotes copies the hole
// descriptions below, adds eighteen empty strings for the player's notes, emits every length
// through PutU32 and then the texts in the same order, so a reader finds each text by adding up
// the lengths before it. Entries run in hole order, and a comma must part each from the next:
// without it two neighbouring holes would join into one string and the last pointer would be null.
const char* const kHeathfieldHoles[18] = {
    "A gentle opener over open heath. The fairway bends left at the corner; a bunker guards the right of it. "
    "The green slopes back to front.",
    "The fairway turns right. Stay left of the corner bunker and the approach opens up to a green that rises "
    "towards the back.",
    "A short hole over water. Take enough club: the pond in front catches anything thin, and bunkers wait on "
    "both sides of the green.",
    "The first of the par fives. Long hitters can reach in two, but the bunker at the corner punishes a greedy "
    "drive.",
    "The hardest hole on the course. Water sits left of the corner; a safe drive right leaves a long second to "
    "a raised green.",
    "A shorter par four that bends left. A long iron from the tee leaves a simple pitch to a sloping green.",
    "Over the pond again, a little longer this time. The green is wide but shallow; the back bunker is the "
    "better miss.",
    "A strong par four turning right. Trees line both sides of the first half; favour the left of the fairway.",
    "A long par five to close the front nine. Lay up short of the green-side bunker and pitch on.",
    "The back nine opens straight down the heath. The trees behind the green frame the flag.",
    "The shortest hole. A wedge or a short iron, but the bunkers on either side make the green look small.",
    "A long par four with the fairway bending right. Bunkers short of the green catch an approach that comes "
    "up short.",
    "Par five. A drive down the left sets up a second that can run onto the green; the right side is rough and "
    "trees.",
    "Water lurks left of the corner on this long par four. Aim at the right half of the fairway.",
    "A fairway that bends left past a stand of trees; the green tilts gently towards the back.",
    "The last short hole, over water to a shallow green. Club up when the wind is in your face.",
    "A solid par four. The corner bunker is reachable from the back tee; a fairway wood keeps you short of it.",
    "The home hole, the longest on the course. Three good shots find a green with bunkers left and right."};

// Low byte first whatever the host's byte order: 300 goes out as 2C 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool WriteDemoCourseNotes(const std::string& root) {
    std::vector<std::string> texts(kHeathfieldHoles, kHeathfieldHoles + 18);
    texts.resize(36);  // the 18 player notes start empty
    std::vector<uint8_t> image;
    // Lengths for all 36 texts come first, 144 bytes, so the first description starts at byte 144.
    // An empty note counts as 1 for its NUL.
    for (const std::string& t : texts) PutU32(image, static_cast<uint32_t>(t.size() + 1));
    // The extra 1 takes in the terminating NUL that c_str() guarantees; the range must match the
    // length written above.
    for (const std::string& t : texts) image.insert(image.end(), t.c_str(), t.c_str() + t.size() + 1);
    // Named after the course file (Heathfield.crs); only ".kvr" names change extension.
    std::string path = root + "/Data/CaddieBook/Course Notes/Heathfield.crs";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // fclose comes first in the test so the file is closed even after a short write; it also
    // flushes, so a full disk may show only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::perror(path.c_str());
    return ok;
}

// Demo scripts: the tournament voices (announcer, analyst), the crowds of
// recreational and tournament rounds, the replay chooser, the level's basic
// and animation scripts, the music cues and one golfer-motion script per
// model. Each is checked by the engine's own reader before it is written.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "libs/golfsim/script/ScriptFile.h"

// Builds the demo's voice, crowd, cue and motion scripts as text and writes them below
// Data/Scripts. Most texts are fixed constants; the golfer and user-voice scripts are put together
// from a template and a name. WriteDemoScripts makes the folders, then passes every text to Write,
// which parses it before it opens the output file. The first failure ends the run and leaves the
// files already written in place. The Data folder must exist beforehand, since MakeDir makes one
// level at a time.
bool MakeDir(const std::string& p);  // main.cpp

namespace {

// Event groups: 0 commentary and the club indicator, 2 the golfer's motions
// (off while a ball is dropped), 8 the menus' golfer figures, 14 the crowds
// (off while a modal screen is up).
constexpr const char* kAnnouncer = R"(VOSCRIPT 1
script announcer commentary
# The announcer sets the scene and calls the shots.
situation BeginTournament 0
  say 3 "Welcome to {course}, where the field is set and the first group is on the tee."
  say 2 "Good day from {course}. A fine day for golf, and the players are ready."
situation WeatherComment 0
  say 1 "The weather is kind to us today at {course}."
  say 1 "Clear skies over {course}, and the course is in superb condition."
situation RoundFormatComment 0
  say 1 "Every stroke counts today: this is stroke play over the full round."
  say 1 "The format is simple: fewest strokes wins."
situation BeginHole 0
  say 2 "Here at hole {hole}, a par {par}."
  say 1 "{name} moves on to hole {hole}, par {par}."
situation BeginHole 0
  when par = 3
  say 2 "The par-three hole {hole}. Club selection is everything here."
  say 1 "A short one, hole {hole}: par three, and the green is well guarded."
situation BeginHole 0
  when par = 5
  say 2 "Hole {hole} is a par five, a real birdie chance for the long hitters."
  say 1 "Par five at hole {hole}. Can {name} get home in two?"
situation BeginShot 0
  say 2 "{name} to play, {yards} yards out."
  say 1 "{name} has {yards} yards left."
situation BeginShot 0
  when first = 1
  say 2 "{name} is on the tee."
  say 1 "{name} to play the opening shot here."
situation BeginShot 0
  when lie = bunker
  say 1 "{name} has work to do from the sand."
situation BeginShot 0
  when lie = green
  say 2 "{name} has a putt from {yards} yards."
  say 1 "{name} reads the green."
situation CommentatorBallInFlight 0
  say 3 "And away it goes."
  say 2 "That one is struck well."
  say 1 "Let's see where this finishes."
situation CommentatorBallInFlight 0
  when putter = 1
  say 2 "It's on its way to the hole."
  say 1 "Rolling, rolling..."
situation EndHole 0
  when topar = 0
  say 2 "A solid par for {name}."
  say 1 "{name} makes par there."
situation EndHole 0
  when topar = -1
  say 2 "Birdie! {name} picks up a shot."
  say 1 "That's a birdie for {name}."
situation EndHole 0
  when topar < -1
  say 1 "Eagle! What a hole from {name}!"
situation EndHole 0
  when topar = 1
  say 2 "A bogey there for {name}."
  say 1 "{name} drops a shot."
situation EndHole 0
  when topar > 1
  say 1 "A hole to forget for {name}: {strokes} strokes."
situation OnClubSelectionComment 0
  say 2 "{name} changes clubs."
  say 1 "A change of club from {name}."
)";

// Shares BeginHole and BeginShot with the announcer, so both scripts hold lines for those moments,
// while Swing, EndShot and the wind, greens and rough comments have lines only here. The wind
// bounds are exclusive and overlap: a wind of 4 meets neither condition, 10 meets the first, and
// 20 meets both. EndShot tests holed apart from the lies.
constexpr const char* kAnalyst = R"(VOSCRIPT 1
script analyst commentary
# The analyst reads the conditions and judges the shots.
situation WindComment 0
  say 1 "Hardly a breath of wind. The players will take dead aim."
situation WindComment 0
  when wind > 4
  say 1 "There's a {wind} mile an hour breeze to allow for."
situation WindComment 0
  when wind > 14
  say 1 "The wind is up, {wind} miles an hour. Controlling the flight will be key."
situation GreensComment 0
  say 1 "The greens are running true; the pace will reward a confident stroke."
situation RoughComment 0
  say 1 "Stay out of the rough today. It will punish any loose shot."
situation BeginHole 0
  say 1 "Position off the tee is what matters here."
  say 1 "A good drive sets this hole up."
situation BeginHole 0
  when par = 3
  say 1 "Long enough to demand a good strike, short enough to make a mistake costly."
situation BeginShot 0
  say 1 "This is all about the distance control."
  say 1 "A smooth tempo is what's needed here."
situation BeginShot 0
  when lie = rough
  say 1 "From the rough it's hard to control the spin."
situation Swing 0
  say 2 "Nice rhythm in that swing."
  say 1 "Good tempo there."
situation EndShot 0
  say 1 "A useful shot."
situation EndShot 0
  when lie = fairway
  say 2 "That's in the fairway. Perfect position."
  say 1 "Right down the middle."
situation EndShot 0
  when lie = rough
  say 2 "That's found the rough. Not ideal."
  say 1 "The rough will make the next one tricky."
situation EndShot 0
  when lie = bunker
  say 1 "In the sand. That makes it a lot harder."
situation EndShot 0
  when lie = water
  say 1 "Oh, that's wet. A penalty stroke to come."
situation EndShot 0
  when lie = green
  say 2 "On the green, {yards} yards from the hole."
  say 1 "Safely on the putting surface."
situation EndShot 0
  when holed = 1
  say 1 "In the hole! Wonderful stuff."
situation OnShotSetupComment 0
  say 1 "A change of shot there. Interesting choice."
)";

// Crowds of a recreational round: for one man, one woman, or a group.
constexpr const char* kCrowdMan = R"(VOSCRIPT 1
script cm1 crowd
situation BallAtRest 14
  when male = 1
  when lie = fairway
  say 1 "Nice shot, {name}!"
  sound 1 applause_light
situation BallAtRest 14
  when male = 1
  when lie = green
  say 1 "Great approach, sir!"
  sound 1 applause
situation BallAtRest 14
  when male = 1
  when lie = hole
  say 1 "He's holed it!"
  sound 1 cheer
situation BallAtRest 14
  when male = 1
  when lie = water
  sound 1 groan
)";

// Mirrors cm1 situation for situation with the male test reversed, so a golfer matches the
// conditions of one script or the other, not both. A change to the lies or sounds of one belongs
// in the other too.
constexpr const char* kCrowdWoman = R"(VOSCRIPT 1
script cf1 crowd
situation BallAtRest 14
  when male = 0
  when lie = fairway
  say 1 "Nice shot, {name}!"
  sound 1 applause_light
situation BallAtRest 14
  when male = 0
  when lie = green
  say 1 "Great approach, ma'am!"
  sound 1 applause
situation BallAtRest 14
  when male = 0
  when lie = hole
  say 1 "She's holed it!"
  sound 1 cheer
situation BallAtRest 14
  when male = 0
  when lie = water
  sound 1 groan
)";

// Adds a line for a holed ball once there are at least two golfers, since the bound is exclusive:
// golfers = 1 fails, 2 passes. cm1 has a situation for the same lie, so a man holing out in a
// group meets the conditions of both.
constexpr const char* kCrowdMen = R"(VOSCRIPT 1
script cm2 crowd
situation BallAtRest 14
  when male = 1
  when golfers > 1
  when lie = hole
  say 1 "He's in! Beat that, everyone!"
)";

// The counterpart of cm2, with male = 0 and the same bound on golfers.
constexpr const char* kCrowdWomen = R"(VOSCRIPT 1
script cf2 crowd
situation BallAtRest 14
  when male = 0
  when golfers > 1
  when lie = hole
  say 1 "She's in! Beat that, everyone!"
)";

// Unlike the four crowd scripts above it has no male test and no spoken lines, so it fits any
// golfer with sounds alone. It reacts to a bunker, which those do not, and has nothing for the
// fairway.
constexpr const char* kGallery = R"(VOSCRIPT 1
script gallery crowd
situation BallAtRest 14
  when lie = green
  sound 2 applause
  sound 1 applause_light
situation BallAtRest 14
  when lie = hole
  sound 1 cheer
situation BallAtRest 14
  when lie = water
  sound 1 groan
situation BallAtRest 14
  when lie = bunker
  sound 1 sigh
)";

// The bound is exclusive: a holed ball with hit at 15 does not qualify, one at 16 does. The
// capital R in the name is repeated in the file table below, which matters where file names are
// case-sensitive.
constexpr const char* kReplay = R"(VOSCRIPT 1
script Replay replay
# Shots worth an automatic replay: a ball holed from afar.
situation ReplayShot 2
  when holed = 1
  when hit > 15
  replay 1 1
)";

// BeginHole is in group 14 here but in group 0 in the commentary scripts, so a modal screen
// silences the birdsong with the crowds and leaves the commentary's group alone.
constexpr const char* kBasic = R"(VOSCRIPT 1
script basic general
situation UserSituation 0
  sound 1 murmur
situation BeginHole 14
  sound 1 birdsong
)";

// Both situations are in group 2, which is off while a ball is dropped, so a drop makes neither
// sound. The putter test keeps the whoosh away from putts.
constexpr const char* kAnimation = R"(VOSCRIPT 1
script animation general
situation BallAtRest 2
  when lie = hole
  sound 1 ball_in_cup
situation BallInFlight 2
  when putter = 0
  sound 1 ball_whoosh
)";

// Loaded first for every game, so the interface's cues raised on script 0
// (the club indicator's) are here.
constexpr const char* kMusic = R"(VOSCRIPT 1
script music music
situation BeginTournament 0
  sound 1 fanfare
situation ClubSelection 0
  sound 1 bag_rattle
situation ClubChosen 0
  sound 1 club_pull
)";

// A golfer's motions; the figure plays them by name.
std::string GolferScript(const char* model, const char* manner) {
    // The text is one template with two gaps: model names the script, and manner is the motion for
    // a holed ball. The first raw literal ends just after "when lie = hole", so the inserted piece
    // brings its own indent, and the newline that opens the next literal ends its line. With
    // FistPump the result is "  motion 1 FistPump". The leading std::string is needed because two
    // character pointers cannot be added.
    std::string s = std::string("VOSCRIPT 1\nscript ") + model + " golfer\n" + R"(situation GolferIntroMotion 8
  motion 2 IntroWave
  motion 1 IntroStretch
situation GolferIntroMotion 8
  when lefty = 1
  motion 1 IntroWaveLeft
situation GolferAddressBall 2
  motion 1 AddressFull
situation GolferAddressBall 2
  when putter = 1
  motion 1 AddressPutt
situation GolferUnaddressBall 2
  motion 1 StepBack
situation GolferStanceChange 2
  motion 1 StanceShuffle
situation GolferAmbientMotion 2
  when addressed = 0
  motion 2 IdleLookAround
  motion 1 IdleGloveTug
situation GolferAmbientMotion 2
  when addressed = 1
  motion 2 AddressWaggle
  motion 1 AddressLookTarget
situation GolferWaitTurnMotion 2
  motion 2 WaitLean
  motion 1 WaitArmsFolded
situation BallInFlight 2
  motion 1 WatchFlight
situation BallAtRest 2
  motion 1 Relax
situation BallAtRest 2
  when lie = hole
)" + std::string("  motion 1 ") + manner + R"(
situation BallAtRest 2
  when lie = water
  motion 1 Despair
situation BallAtRest 2
  when lie = bunker
  motion 1 Frustration
)";
    return s;
}

// The players' own voices in network games: the user situations by number,
// 0..11 things said to the others, 12..23 reactions to a shot.
std::string UserVoiceScript(const char* name) {
    // The position in this table is the situation number, so the order matters: "Nice shot!" is
    // 12, the first reaction, and "Fore!" is 21. An entry inserted or removed in the middle
    // renumbers all that follow.
    static const char* const kLines[] = {
        "Hello, everyone.",        "Good luck out there.",     "Your shot.",
        "Take your time.",         "Hurry up, will you?",      "Nice weather for it.",
        "I like this hole.",       "Watch this.",              "Beat that.",
        "See you on the green.",   "Well played today.",       "Goodbye, and thanks.",
        "Nice shot!",              "Great putt!",              "Get in the hole!",
        "Oh, bad luck.",           "That's in the water.",     "Unlucky.",
        "What a drive!",           "Close, so close.",         "Sit down, ball!",
        "Fore!",                   "Right at the flag.",       "That'll play.",
    };
    // Only this header differs between the voices; the spoken lines are the same for each name.
    std::string s = std::string("VOSCRIPT 1\nscript ") + name + " general\n";
    // Each line gets a situation block of its own. The 0 in the header is the event group, not the
    // situation number, so the blocks are told apart by their order alone. The line is pasted
    // between quotes without escaping, so it must not contain a double quote itself.
    for (const char* line : kLines) s += std::string("situation UserSituation 0\n  say 1 \"") + line + "\"\n";
    return s;
}

// Returns true only when the text parsed and every byte reached the file. Each failure is reported
// on stderr under the path, so callers need only pass the false on.
bool Write(const std::string& path, const std::string& text) {
    golfsim::script::ScriptDef def;
    std::string error;
    // Parsing comes before fopen, so a text the reader rejects neither creates a file nor empties
    // one from an earlier run. The parsed def is dropped; only the verdict and the message are
    // used.
    if (!golfsim::script::ParseScript(text.data(), text.size(), &def, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    // Binary mode keeps the newlines as they are, so the file holds the same bytes that were
    // parsed.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts because buffered data may fail only when it is flushed here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::perror(path.c_str());
    return ok;
}

}  // namespace

bool WriteDemoScripts(const std::string& root) {
    const std::string folder = root + "/Data/Scripts";
    // The parent folder has to come first; the || skips Golfer when the parent fails.
    if (!MakeDir(folder) || !MakeDir(folder + "/Golfer")) {
        std::perror(folder.c_str());
        return false;
    }
    // Each name serves as the file name and equals the name in the text's own script line, such as
    // cm1.scr and "script cm1 crowd". Keep the two the same when renaming.
    const struct {
        const char* name;
        const char* text;
    } scripts[] = {{"announcer", kAnnouncer}, {"analyst", kAnalyst}, {"cm1", kCrowdMan}, {"cf1", kCrowdWoman},
                   {"cm2", kCrowdMen},        {"cf2", kCrowdWomen}, {"gallery", kGallery}, {"Replay", kReplay},
                   {"basic", kBasic},         {"animation", kAnimation}, {"music", kMusic}};
    for (const auto& s : scripts)
        if (!Write(folder + "/" + s.name + ".scr", s.text)) return false;
    // Here the name is passed to both the path and the text, so file and script name cannot drift
    // apart.
    for (const char* voice : {"muser", "fuser"})
        if (!Write(folder + "/" + voice + ".scr", UserVoiceScript(voice))) return false;
    // The manner is the motion played for a holed ball, the one motion in which these golfers
    // differ.
    const struct {
        const char* model;
        const char* manner;
    } golfers[] = {{"GenericMale", "FistPump"}, {"GenericFemale", "ArmsRaised"}, {"Brask", "CapTip"}};
    for (const auto& g : golfers)
        if (!Write(folder + "/Golfer/" + g.model + ".scr", GolferScript(g.model, g.manner))) return false;
    return true;
}

// Demo career data: the five level event files (Data/Career/<Level>.gcf) and
// the twenty opponent groups (Players/<Group>/*.plr) of computer golfers.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/Player.h"
#include "libs/golfsim/career/CareerFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tools/makedata/Players.h"

// Builds one calendar of twelve events for each of five levels and twenty folders of six computer
// golfers, and writes them under the install root. LevelEvents turns the shared schedule table
// into a Career, deriving fees, purses and course conditions from the level and the event's index.
// WriteDemoCareer writes those calendars first, then the golfer groups. The two halves meet in the
// group names: an event's opponents, where set, and a golfer folder are both made of the level's
// short form and a digit from 1 to 4.
bool MakeDir(const std::string& p);  // main.cpp

namespace {

namespace career = golfsim::career;

// kSchedule fills this by position, so a field added or moved here shifts every row of the table.
struct DemoEvent {
    const char* name;
    const char* description;
    int month, day, rounds, playType, numHoles;
    const char* opponents;  // "" lets the calendar draw a group of the level
    int format;
};

// NUMBEROFHOLES: 1 front nine, 3 eighteen, 6 one random hole.
const DemoEvent kSchedule[] = {
    {"Winter Match", "A single hole, head to head against one golfer of your level.", 1, 10, 1, 2, 6, "", 1},
    {"Valentine Classic", "Nine holes of stroke play against a full group.", 2, 14, 1, 1, 1, "%s1", 1},
    {"Spring Skins", "Every hole is worth a share of the purse.", 3, 20, 1, 7, 1, "", 1},
    {"Heathfield Open", "Two rounds of stroke play over eighteen holes.", 4, 10, 2, 1, 3, "%s2", 1},
    {"Stableford Cup", "Points for every hole: birdies pay, bogeys cost little.", 5, 15, 1, 3, 1, "%s3", 1},
    {"Long Drive Day", "A skills day: the longest drive takes the purse.", 6, 12, 1, 15, 3, "", 1},
    {"Summer Shootout", "Nine holes from a random tee; the worst score leaves each hole.", 7, 17, 1, 13, 1, "", 1},
    {"Nassau Invitational", "Front, back and the whole round, each paid on its own.", 8, 21, 1, 9, 3, "%s1", 1},
    {"Autumn Best Ball", "Partners count the better ball of the two.", 9, 18, 1, 10, 1, "", 1},
    {"Halloween Scramble", "Everyone hits, the team plays the best ball.", 10, 31, 1, 11, 1, "", 1},
    {"Championship", "Four rounds of stroke play for the title.", 11, 20, 4, 1, 3, "%s2", 1},
    {"Tour Final", "Win it to move up a level.", 12, 25, 4, 1, 3, "%s4", 2},
};

// Entrance fee range by level (the new-level popup's range line).
const int kFeeLow[] = {50, 100, 200, 500, 750};
// Each top is the next level's bottom, so the fee ranges join without gaps. Both tables need an
// entry for every level from 0 to 4.
const int kFeeHigh[] = {100, 200, 500, 750, 1000};

career::Career LevelEvents(int level) {
    career::Career c;
    c.level = level;
    int i = 0;
    for (const DemoEvent& d : kSchedule) {
        career::Event e;
        e.id = c.nextId++;
        e.name = std::string(career::LevelEventsName(level)) + " " + d.name;
        e.description = d.description;
        char opponents[32] = "";
        // "%s3" gives the short form followed by 3, the name of a folder WriteDemoCareer makes;
        // the digits must stay within its groups 1 to 4.
        if (d.opponents[0]) std::snprintf(opponents, sizeof opponents, d.opponents, career::LevelGroupShortForm(level));
        e.opponents = opponents;
        e.format = d.format;
        e.year = 2004;
        e.month = d.month;
        e.day = d.day;
        // Four fee steps repeat through the schedule. Multiplying before the integer division
        // keeps the thirds: level 0 gives 50, 66, 83, 100, where (i % 4) / 3 taken first would
        // give only the two ends.
        e.fee = kFeeLow[level] + (kFeeHigh[level] - kFeeLow[level]) * (i % 4) / 3;
        e.purse = e.fee * (d.rounds > 1 ? 40 : 20);
        e.minLevel = level;
        for (int r = 0; r < d.rounds; ++r) {
            career::Round round;
            round.course = kHeathfieldGuid;
            round.courseName = "Heathfield";
            round.playType = d.playType;
            round.numHoles = d.numHoles;
            // Tournament, count misses; sudden death on the last round of a title.
            round.rules = 0x2000u | 0x80u | (d.rounds == 4 ? 0x8u : 0u);
            round.gimmie = level == 0 ? 2 : 0;
            // Remainders of the event's index vary the conditions the same way on every run. Event
            // 4 gets green 5, rough 0, wind 0, sky 5 and fairway 5.
            round.green = static_cast<uint8_t>(i % 3 == 0 ? 0 : 1 + (i % 5));
            round.rough = static_cast<uint8_t>(i % 4 == 0 ? 0 : 1 + (i % 3));
            round.wind = static_cast<uint8_t>(i % 2 == 0 ? 0 : 1 + (i % 4));
            round.sky = static_cast<uint8_t>(i % 5 == 0 ? 0 : 1 + (i % 7));
            round.fairway = static_cast<uint8_t>(1 + (i % 5));
            round.greenSpeedFactor = 1.0f;
            // Stays within 6 to 9; the level shifts the cycle, so the same event differs between
            // neighbouring levels.
            round.pinDifficulty = static_cast<uint8_t>(6 + (i + level) % 4);
            e.rounds.push_back(round);
        }
        c.events.push_back(std::move(e));
        ++i;
    }
    return c;
}

// One first name per group and one surname per place in it: twenty are needed for five levels of
// four groups, and six for the loop over k.
const char* const kFirstNames[] = {"Arlo", "Bea", "Cormac", "Dalia", "Evander", "Fern", "Gideon", "Hana",
                                   "Ivo", "Jolene", "Kasper", "Lior", "Mabel", "Nico", "Odile", "Piet",
                                   "Quinn", "Rosa", "Silas", "Thea"};
const char* const kSurnames[] = {"Ashby", "Brandt", "Castell", "Dunmore", "Ewart", "Fairlie"};

}  // namespace

// Stops at the first failure, leaving the files already written in place.
bool WriteDemoCareer(const std::string& root) {
    for (int level = 0; level <= 4; ++level) {
        const std::string path = root + "/Data/Career/" + career::LevelEventsName(level) + ".gcf";
        if (!LevelEvents(level).Write(path.c_str())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    for (int level = 0; level <= 4; ++level) {
        for (int group = 1; group <= 4; ++group) {
            const std::string name = std::string(career::LevelGroupShortForm(level)) + std::to_string(group);
            const std::string folder = root + "/Players/" + name;
            if (!MakeDir(folder)) {
                std::perror(folder.c_str());
                return false;
            }
            const int g = level * 4 + group - 1;
            for (int k = 0; k < 6; ++k) {
                AIGolfer p;
                const std::string golfer = std::string(kFirstNames[g]) + " " + kSurnames[k];
                p.SetName(golfer.c_str());
                p.SetControlMethod(1024);
                p.SetModelName("GenericMale");
                p.SetAbilityLevel(static_cast<AbilityLevel>(level));
                p.SetGroup(name.c_str());
                AIAbilityVal& v = p.GetAIAbility()->values.base.values;
                // Runs from 0.05 for the weakest group to 1.0 for the strongest and drives the
                // figures below: the average score falls from 83.25 to 69.
                const float step = static_cast<float>(level * 4 + group) / 20.0f;
                // Yards times 36 gives inches. Inside a group only this figure, copied to
                // averageDistance below, differs, by 3 yards a golfer: 224 yards for the first
                // golfer of all, 315 for the last.
                v.drivingDistance = (220.0f + 80.0f * step + 3.0f * static_cast<float>(k)) * 36.0f;
                v.drivingAccuracy = 0.45f + 0.3f * step;
                v.puttsPerHole = 2.1f - 0.4f * step;
                v.birdies = 1.0f + 3.0f * step;
                v.averageScore = 84.0f - 15.0f * step;
                v.greensInReg = 0.35f + 0.35f * step;
                v.sandSaves = 0.25f + 0.3f * step;
                v.scrambling = 0.3f + 0.3f * step;
                p.GetAIAbility()->values.base.level = level;
                p.GetAIAbility()->averageDistance = v.drivingDistance;
                const std::string path = folder + "/" + golfer + ".plr";
                if (!golfsim::WritePlayerFile(path.c_str(), p)) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    return false;
                }
            }
        }
    }
    return true;
}

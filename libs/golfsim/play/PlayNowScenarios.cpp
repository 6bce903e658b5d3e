// The fifteen Play Now scenarios the engine ships, and their loading into a
// scenario record.
#include <cstring>

#include "engine/PlayNowGameSettings.h"
#include "engine/Stats.h"

namespace {

// The demo course (Heathfield), as the demo data writes it.
constexpr GUID kDemoCourse = {0x6A1D2E4B, 0x3C71, 0x4F0A, {0x9B, 0x52, 0x1E, 0x84, 0xC3, 0x07, 0xD9, 0x2F}};

struct Scenario {
    const char* name;
    const char* description;
    uint8_t ability;
    uint8_t courseSelection;
    uint8_t opponentType;
    uint8_t teamPlayers;
    uint8_t typeOfPlay;
    uint8_t tee;
    uint8_t firstHole;
    uint8_t lastHole;
    uint8_t difficulty;
    uint8_t goalType;
    int32_t goalScore;
    int32_t startDeficit;
    int32_t sidePoints;
    int32_t skill;
    uint8_t skipAllExcept;
};

// Play types: 1 stroke, 2 match, 4 team best ball, 7 skins. Opponents: 0
// none, 1-3 random tour players, 4 the touring group, 5 the star golfer.
constexpr Scenario kScenarios[kPlayNowScenarios] = {
    {"First Tee Nerves", "Play the short third hole in par or better. No one is watching... yet.", 0, 0, 0, 0, 1, 1,
     3, 3, 1, 1, 0, 0, 10, 0, 0},
    {"Opening Stretch", "Play the first three holes no worse than one over par.", 0, 0, 0, 0, 1, 1, 1, 3, 1, 1, 1, 0,
     20, 0, 0},
    {"Short Irons", "Only the par threes count. Finish them at par or better.", 0, 0, 0, 0, 1, 1, 1, 18, 2, 1, 0, 0, 25,
     0, 1},
    {"Match With a Pro", "Beat a touring professional at match play over the front nine.", 1, 0, 1, 0, 2, 2, 1, 9, 2, 0,
     0, 0, 40, 0, 0},
    {"Against the Field", "Win a nine-hole stroke play event against the touring group.", 1, 0, 4, 0, 1, 2, 1, 9, 2, 0,
     0, 0, 50, 0, 0},
    {"Reach in Two", "Only the par fives count. Play them one under par or better.", 1, 0, 0, 0, 1, 2, 1, 18, 3, 1, -1,
     0, 50, 0, 3},
    {"Skins on the Front", "Win more skins than three touring players over the front nine.", 1, 0, 3, 0, 7, 2, 1, 9, 2,
     0, 0, 0, 60, 0, 0},
    {"Comeback Match", "Two holes down from the start. Win the back nine match anyway.", 2, 0, 1, 0, 2, 3, 10, 18, 3, 0,
     0, 2, 75, 0, 0},
    {"Back Nine", "Play the back nine at par or better in tougher conditions.", 2, 1, 0, 0, 1, 3, 10, 18, 3, 1, 0, 0,
     75, 0, 0},
    {"Partners", "Team up with a touring player and beat two others at best ball.", 2, 0, 2, 1, 4, 3, 1, 9, 3, 0, 0,
     0, 80, 0, 0},
    {"Fours Only", "Only the par fours count. Play them at par or better.", 3, 0, 0, 0, 1, 4, 1, 18, 4, 1, 0, 0, 90, 0,
     2},
    {"Full Field", "Win an eighteen-hole stroke play event against the touring group.", 3, 0, 4, 0, 1, 4, 1, 18, 4, 0,
     0, 0, 100, 0, 0},
    {"Skins Showdown", "Win more skins than three touring players over eighteen holes.", 3, 0, 3, 0, 7, 4, 1, 18, 4, 0,
     0, 0, 120, 0, 0},
    {"The Star Match", "One hole down from the start against the star golfer. Win the match.", 4, 0, 5, 0, 2, 4, 1,
     18, 5, 0, 0, 1, 150, 0, 0},
    {"Championship Round", "Play eighteen holes four under par from the back tees in the hardest conditions.", 4, 0, 0,
     0, 1, 4, 1, 18, 5, 1, -4, 0, 250, 0, 0},
};

template <size_t N>
void CopyText(char (&to)[N], const char* from) {
    std::memset(to, 0, N);
    std::strncpy(to, from, N - 1);
}

}  // namespace

bool CPlayNowGameSettings::LoadDefaultScenario(int scenario) {
    if (scenario < 1 || scenario > kPlayNowScenarios) return false;
    const Scenario& s = kScenarios[scenario - 1];
    *this = CPlayNowGameSettings();
    m_scenarioNumber = scenario;
    CopyText(m_scenarioName, s.name);
    CopyText(m_scenarioDescription, s.description);
    m_abilityLevel = s.ability;
    m_courseSelectionType = s.courseSelection;
    m_possibleCourse1 = kDemoCourse;
    m_possibleCourse2 = kDemoCourse;
    m_opponentType = s.opponentType;
    m_numTeamPlayers = s.teamPlayers;
    m_typeOfPlay = s.typeOfPlay;
    m_teePositionType = s.tee;
    m_startHoleNum = s.firstHole;
    m_endHoleNum = s.lastHole;
    m_conditionDifficulty = s.difficulty;
    m_goalType = s.goalType;
    m_goalLowerThanScore = s.goalScore;
    m_startDeficit = s.startDeficit;
    m_sidePointsPossible = s.sidePoints;
    m_skillsChallengeType = s.skill;
    m_skipAllExceptType = s.skipAllExcept;
    return true;
}

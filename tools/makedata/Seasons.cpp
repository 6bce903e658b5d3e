// The demo season: two tournaments on the demo course.
#include <string>

#include "engine/SeasonCommand.h"
#include "tools/makedata/Players.h"

namespace {

// Builds a season record of two four-round tournaments and writes it as one file. DemoRound fills
// a round from its 1-based number and the event's settings; WriteDemoSeasons adds the cut and
// collects the rounds in one list that the tournaments index. For rounds 1 to 4 the green speed
// runs 4, 4, 3, 3 and the wind 2, 1, 2, 1.
SeasonRecord::Round DemoRound(int n, int typeOfPlay, int pins, int conditions, float greenFactor, int rough) {
    SeasonRecord::Round r;
    r.course = "Heathfield";
    r.courseGuid = kHeathfieldGuid;
    r.typeOfPlay = typeOfPlay;
    r.numHoles = 3;
    r.rulesOfPlay = 8398;
    r.roughLength = rough;
    r.greenSpeedFactor = greenFactor;
    r.pinDifficulty = static_cast<uint8_t>(pins);
    r.greenSpeed = 4 - (n > 2 ? 1 : 0);
    r.wind = 1 + n % 2;
    r.sky = 1;
    r.uiConditions = conditions;
    r.uiPins = 0;
    return r;
}

}  // namespace

bool WriteDemoSeasons(const std::string& root) {
    SeasonRecord season;
    season.name = "Demo Season";
    struct Event {
        const char* name;
        int type, rounds, month, day, purse, conditions, rough;
        float greenFactor;
    } events[] = {
        {"Spring Open", 1, 4, 4, 10, 4000000, 1, 2, 0.08f},
        {"Heathfield Invitational", 2, 4, 6, 12, 6000000, 0, 3, 0.15f},
    };
    for (const Event& e : events) {
        SeasonRecord::Tournament t;
        t.name = e.name;
        t.eventType = e.type;
        t.day = e.day;
        t.month = e.month;
        t.year = 3;
        t.purse = e.purse;
        t.opponents = "Touring Pros";
        for (int n = 1; n <= e.rounds; ++n) {
            SeasonRecord::Round r = DemoRound(n, 1, n >= 3 ? 1 : 0, e.conditions, e.greenFactor, e.rough);
            if (n == 2) r.cutPlayers = 70;
            r.uiCut = 1;
            r.uiEligibility = 0;
            // The index is taken before the push_back, so it is the place the round is about to
            // get: 0 to 3 for the first event, 4 to 7 for the second. Swapping the two lines would
            // put each index one too high.
            t.rounds.push_back(static_cast<int32_t>(season.rounds.size()));
            season.rounds.push_back(r);
        }
        season.tournaments.push_back(t);
    }
    return season.Write((root + "/Data/Seasons/Demo Season.gsf").c_str());
}

// Demo golfers: the new-golfer template, human golfers and a group of
// computer golfers, each with its ability file.
#include "tools/makedata/Players.h"

#include <cstdio>

#include "engine/Player.h"
#include "libs/golfsim/play/PlayerFiles.h"

namespace {

struct DemoGolfer {
    const char* name;
    AbilityLevel level;
};

struct DemoComputer {
    const char* name;
    AbilityLevel level;
    float distanceYards;
    float accuracy;
    float putts;
    float score;
};

bool Save(const std::string& path, CPlayer& p) {
    if (golfsim::WritePlayerFile(path.c_str(), p)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// The three-click meter: the swing the engine plays for people.
constexpr unsigned long kClickMeterMethod = 1024;

void Dress(CPlayer& p, const char* name, AbilityLevel level, unsigned color) {
    p.SetName(name);
    p.SetControlMethod(kClickMeterMethod);
    p.SetModelName("Golfer");
    p.SetAbilityLevel(level);
    p.SetHandicap(p.GetCalHandicap());
    p.SetBallMarkColor(color);
}

}  // namespace

bool WriteDemoPlayers(const std::string& root) {
    HumanPlayer templ;
    Dress(templ, "", ABILITY_AMATEUR, 0x0000C0u);
    if (!Save(root + "/Players/Defaults", templ)) return false;

    const DemoGolfer humans[] = {
        {"Alex", ABILITY_AMATEUR},
        {"Morgan", ABILITY_PROFESSIONAL},
        {"Sam", ABILITY_TOUR},
    };
    unsigned color = 0x2040A0u;
    for (const DemoGolfer& g : humans) {
        HumanPlayer p;
        Dress(p, g.name, g.level, color);
        color += 0x301020u;
        if (!Save(root + "/Players/" + g.name + ".plr", p)) return false;
        std::string ability = root + "/Data/Ability/" + g.name + ".hal";
        if (!golfsim::WriteHumanAbilityFile(ability.c_str(), *p.GetAbilityBlock(), g.level)) {
            std::fprintf(stderr, "cannot write %s\n", ability.c_str());
            return false;
        }
    }

    const DemoComputer computers[] = {
        {"Hartley", ABILITY_TOUR, 285.0f, 0.70f, 1.75f, 70.5f},
        {"Okafor", ABILITY_CHAMPION, 295.0f, 0.74f, 1.72f, 69.8f},
        {"Lindqvist", ABILITY_PROFESSIONAL, 270.0f, 0.66f, 1.80f, 72.4f},
        {"Moreau", ABILITY_MASTER, 300.0f, 0.78f, 1.70f, 69.0f},
    };
    for (const DemoComputer& c : computers) {
        AIGolfer p;
        Dress(p, c.name, c.level, 0x808080u);
        p.SetGroup("Touring Pros");
        AIAbilityVal& v = p.GetAIAbility()->values.base.values;
        v.drivingDistance = c.distanceYards * 36.0f;
        v.drivingAccuracy = c.accuracy;
        v.puttsPerHole = c.putts;
        v.birdies = 3.5f;
        v.averageScore = c.score;
        v.greensInReg = 0.68f;
        v.sandSaves = 0.50f;
        v.scrambling = 0.58f;
        p.GetAIAbility()->values.base.level = c.level;
        p.GetAIAbility()->averageDistance = v.drivingDistance;
        if (!Save(root + "/Players/" + c.name + ".plr", p)) return false;
        std::string ability = root + "/Data/Ability/" + c.name + ".aia";
        if (!golfsim::WriteAbilityFile(ability.c_str(), v)) {
            std::fprintf(stderr, "cannot write %s\n", ability.c_str());
            return false;
        }
    }
    return true;
}

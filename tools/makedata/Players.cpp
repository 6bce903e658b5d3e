// Demo golfers: the new-golfer template, human golfers and a group of
// computer golfers, each with its ability file.
#include "tools/makedata/Players.h"

#include <cstdio>

#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "libs/golfsim/play/PlayerFiles.h"

namespace {

struct DemoGolfer {
    const char* name;
    AbilityLevel level;
    // The computer's ability when the golfer is switched to computer play.
    float distanceYards;
    float accuracy;
    float putts;
    float score;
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
    // A model the golfer data holds: the standard figure of the golfer's build.
    const bool male = p.IsMale();
    p.SetModelName(male ? "GenericMale" : "GenericFemale");
    p.GetBodyTable()->flags |= male ? GOLFERBODY_MALE : GOLFERBODY_FEMALE;
    p.SetAbilityLevel(level);
    p.SetHandicap(p.GetCalHandicap());
    p.SetBallMarkColor(color);
}

AIAbilityVal ComputerAbility(float distanceYards, float accuracy, float putts, float score) {
    AIAbilityVal v;
    v.drivingDistance = distanceYards * 36.0f;
    v.drivingAccuracy = accuracy;
    v.puttsPerHole = putts;
    v.birdies = 3.5f;
    v.averageScore = score;
    v.greensInReg = 0.68f;
    v.sandSaves = 0.50f;
    v.scrambling = 0.58f;
    return v;
}

}  // namespace

bool WriteDemoPlayers(const std::string& root) {
    HumanPlayer templ;
    Dress(templ, "", ABILITY_AMATEUR, 0x0000C0u);
    if (!Save(root + "/Players/Defaults", templ)) return false;

    const DemoGolfer humans[] = {
        {"Alex", ABILITY_AMATEUR, 240.0f, 0.58f, 1.90f, 76.0f},
        {"Morgan", ABILITY_PROFESSIONAL, 265.0f, 0.64f, 1.82f, 73.0f},
        {"Sam", ABILITY_TOUR, 280.0f, 0.69f, 1.77f, 71.0f},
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
        const std::string computer = root + "/Data/Ability/" + g.name + ".aia";
        if (!golfsim::WriteAbilityFile(computer.c_str(), ComputerAbility(g.distanceYards, g.accuracy, g.putts, g.score))) {
            std::fprintf(stderr, "cannot write %s\n", computer.c_str());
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
        v = ComputerAbility(c.distanceYards, c.accuracy, c.putts, c.score);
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

// Demo golfers: the new-golfer template, human golfers and a group of
// computer golfers, each with its ability file.
#include "tools/makedata/Players.h"

#include <cstdio>
#include <iterator>

#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tools/makedata/Portraits.h"

namespace {

// Turns fixed tables of names, levels and skill numbers into player records, portraits and ability
// files under the install root. Each record is dressed first, then given its portrait, and only
// then saved, because the portrait's file name is stored in the record and derived from the name
// set while dressing. The template goes first, along with the generic portraits, whose writer also
// creates the Data/Players folder that the later portraits are written into. The first failure
// ends the run and leaves the files already written in place.
struct DemoGolfer {
    const char* name;
    AbilityLevel level;
    // The computer's ability when the golfer is switched to computer play.
    float distanceYards;
    float accuracy;
    float putts;
    float score;
};

// Names must differ across both tables, since people and computer golfers share the Players and
// Data/Ability folders and both get .plr and .aia files.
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

// Each demo golfer's own looks: shirt, trousers, cap and shoes by the
// editor's texture numbers, then face and hair colour.
struct Looks {
    uint16_t shirt, pants, cap, shoes;
    uint8_t face, hair;
};

// Leaving out looks gives zero for every texture, face and hair number, which is how the template
// is dressed.
void Dress(CPlayer& p, const char* name, AbilityLevel level, unsigned color, const Looks& looks = {}) {
    p.SetName(name);
    p.SetControlMethod(kClickMeterMethod);
    // A model the golfer data holds: the standard figure of the golfer's build.
    const bool male = p.IsMale();
    p.SetModelName(male ? "GenericMale" : "GenericFemale");
    tagGolferBody* body = p.GetBodyTable();
    // The build bit is or-ed in, so flags already set in the body table survive.
    body->flags |= male ? GOLFERBODY_MALE : GOLFERBODY_FEMALE;
    body->shirt = looks.shirt;
    body->pants = looks.pants;
    body->cap = looks.cap;
    body->shoes = looks.shoes;
    body->parts[0] = looks.face;
    body->parts[3] = looks.hair;
    p.SetAbilityLevel(level);
    p.SetHandicap(p.GetCalHandicap());
    p.SetBallMarkColor(color);
}

// The golfer's own portrait, drawn from its looks, named in its file.
bool GivePortrait(const std::string& root, CPlayer& p) {
    // The name is lowercased and other characters become underscores, so "Alex" gives
    // alex_pic.dds. Names differing only in case would share one picture.
    const std::string file = PortraitFileName(p.GetName());
    p.SetMugShot(file.c_str());
    return WriteGolferPortrait(root, *p.GetBodyTable(), file);
}

// Only distance, accuracy, putts and average score vary by golfer; the other figures are the same
// for all.
AIAbilityVal ComputerAbility(float distanceYards, float accuracy, float putts, float score) {
    AIAbilityVal v;
    // Yards become inches: 240 yards is stored as 8640.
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
    templ.SetMugShot(kGenericPortrait);
    if (!WriteGenericPortraits(root)) return false;
    if (!Save(root + "/Players/Defaults", templ)) return false;

    const DemoGolfer humans[] = {
        {"Alex", ABILITY_AMATEUR, 240.0f, 0.58f, 1.90f, 76.0f},
        {"Morgan", ABILITY_PROFESSIONAL, 265.0f, 0.64f, 1.82f, 73.0f},
        {"Sam", ABILITY_TOUR, 280.0f, 0.69f, 1.77f, 71.0f},
    };
    // Morgan keeps the new golfer's looks.
    const Looks humanLooks[] = {{15, 1, 15, 0, 1, 1}, {}, {9, 0, 1, 3, 4, 4}};
    unsigned color = 0x2040A0u;
    // Looks are matched to golfers by position, so a golfer added to one table needs an entry at
    // the same place in the other.
    for (size_t i = 0; i < std::size(humans); ++i) {
        const DemoGolfer& g = humans[i];
        HumanPlayer p;
        Dress(p, g.name, g.level, color, humanLooks[i]);
        // Steps the mark colour per golfer: 0x2040A0, 0x5050C0, 0x8060E0. A fourth step would
        // carry out of the low byte into the next one.
        color += 0x301020u;
        if (!GivePortrait(root, p)) return false;
        if (!Save(root + "/Players/" + g.name + ".plr", p)) return false;
        std::string ability = root + "/Data/Ability/" + g.name + ".hal";
        if (!golfsim::WriteHumanAbilityFile(ability.c_str(), *p.GetAbilityBlock(), g.level)) {
            std::fprintf(stderr, "cannot write %s\n", ability.c_str());
            return false;
        }
        // A person gets a second ability file, beside the .hal one, in the same form as a computer
        // golfer's.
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
    const Looks computerLooks[] = {{4, 3, 9, 2, 2, 3}, {19, 4, 0, 1, 5, 1}, {12, 7, 3, 0, 1, 2}, {22, 5, 7, 8, 2, 4}};
    for (size_t i = 0; i < std::size(computers); ++i) {
        const DemoComputer& c = computers[i];
        AIGolfer p;
        Dress(p, c.name, c.level, 0x808080u, computerLooks[i]);
        p.SetGroup("Touring Pros");
        if (!GivePortrait(root, p)) return false;
        // A reference into the golfer's own record, so the assignment below fills the .plr data,
        // and the same values later go to the .aia file.
        AIAbilityVal& v = p.GetAIAbility()->values.base.values;
        v = ComputerAbility(c.distanceYards, c.accuracy, c.putts, c.score);
        p.GetAIAbility()->values.base.level = c.level;
        // Also in inches, taken after the conversion: Hartley's 285 yards gives 10260.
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

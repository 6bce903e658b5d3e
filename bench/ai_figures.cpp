// Computer golfers' season figures: seeded 18-hole rounds on the demo course
// through the engine's own round, one golfer per record of the ability
// editor's range, printed as a table. Not a timing: a measuring program.
//
//   ai_figures [rounds=60] [first seed=1] [tee=4 (back) .. 0 (forward)] [test|range] [pin]
//
// "test" measures the records of the round test's averages instead; a pin
// index plays that placement on every hole (the game's settings start with
// 0), else each round draws its own from its seed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/AIAbility.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GameDecider.h"
#include "libs/golfsim/play/Round.h"

namespace {

using golfsim::play::Round;
using golfsim::play::RoundSettings;
using golfsim::play::ShotOutcome;

constexpr double kYard = 36.0;

struct Record {
    const char* name;
    float yards, accuracy, putts, birdies, score, greens, sand, scrambling;
};

// The editor's weakest record, two weak ones below its first level, then
// its levels (amateur, professional, tour, master).
constexpr Record kRecords[] = {
    {"weakest", 150, 0.30f, 2.30f, 0.0f, 100.0f, 0.05f, 0.10f, 0.10f},
    {"180", 180, 0.40f, 2.15f, 0.2f, 94.0f, 0.12f, 0.15f, 0.20f},
    {"205", 205, 0.48f, 2.05f, 0.5f, 88.0f, 0.22f, 0.20f, 0.28f},
    {"230", 230, 0.55f, 1.95f, 1.0f, 82.0f, 0.35f, 0.25f, 0.35f},
    {"260", 260, 0.62f, 1.85f, 2.5f, 74.0f, 0.55f, 0.40f, 0.50f},
    {"280", 280, 0.68f, 1.78f, 3.5f, 71.0f, 0.66f, 0.50f, 0.58f},
    {"best", 310, 0.78f, 1.70f, 5.0f, 67.5f, 0.76f, 0.66f, 0.70f},
};
// The records of the round test's averages (tests/round/ai_round_test.cpp).
constexpr Record kTestRecords[] = {
    {"Scr+", 320, 0.85f, 1.60f, 6.0f, 64.0f, 0.85f, 0.70f, 0.80f},
    {"TourWin", 300, 0.78f, 1.70f, 4.75f, 69.0f, 0.72f, 0.45f, 0.50f},
    {"TourPl", 270, 0.66f, 1.80f, 3.9f, 72.4f, 0.68f, 0.45f, 0.50f},
    {"ClubPro", 260, 0.62f, 1.85f, 3.5f, 74.0f, 0.55f, 0.40f, 0.50f},
    {"Member", 240, 0.55f, 1.95f, 2.0f, 80.0f, 0.40f, 0.45f, 0.50f},
    {"Amateur", 230, 0.55f, 1.95f, 1.5f, 82.0f, 0.35f, 0.25f, 0.35f},
    {"Beginner", 200, 0.40f, 2.20f, 0.0f, 92.0f, 0.15f, 0.45f, 0.50f},
    {"Hacker", 180, 0.35f, 2.30f, 0.0f, 100.0f, 0.05f, 0.10f, 0.15f},
};
const Record* gRecords = kRecords;
int kN = sizeof kRecords / sizeof kRecords[0];

AIAbilityVal Ability(const Record& r) {
    AIAbilityVal v;
    v.drivingDistance = r.yards * 36.0f;
    v.drivingAccuracy = r.accuracy;
    v.puttsPerHole = r.putts;
    v.birdies = r.birdies;
    v.averageScore = r.score;
    v.greensInReg = r.greens;
    v.sandSaves = r.sand;
    v.scrambling = r.scrambling;
    return v;
}

enum TeeLie { kFairway, kRough, kDeepRough, kSand, kTrees, kGone, kOther, kTeeLies };
const char* const kTeeLieNames[kTeeLies] = {"fw", "rough", "deep", "sand", "trees", "gone", "other"};

TeeLie TeeLieOf(const golfsim::play::ShotRecord& shot) {
    if (shot.outcome == ShotOutcome::Water || shot.outcome == ShotOutcome::OutOfBounds || shot.penalty > 0)
        return kGone;
    const uint32_t l = shot.toLie;
    if (l & LIE_TREES) return kTrees;
    if (l & LIE_BUNKER) return kSand;
    if (l & LIE_WEED_ROUGH) return kDeepRough;
    if (l & LIE_ROUGH) return kRough;
    if (l & LIE_FAIRWAY) return kFairway;
    return kOther;
}

struct Figures {
    std::vector<double> total, front, back;
    int fairways = 0, fairwayHoles = 0, gir = 0, holes = 0, putts = 0, puttHoles = 0;
    double chipFeet = 0;
    int chips = 0, chipOnGreen = 0;
    double driveYards = 0;
    int drives = 0;
    int penalties = 0;
    // Where the strokes go: water and out-of-bounds shots, whiffs and
    // mishit-short shots, three-putts, approaches from 100 yards and more
    // (on the green, and the miss in yards when off), up-and-downs from
    // off the green within 25 yards, bunker shots, second chips, and
    // strokes over par by the hole's par.
    int water = 0, oob = 0, whiffs = 0, threePutts = 0;
    int approaches = 0, approachOn = 0;
    double approachMissYd = 0;
    int approachMisses = 0;
    int upDownTries = 0, upDowns = 0, bunkerShots = 0, secondChips = 0;
    double overPar[6] = {};
    int parHoles[6] = {};
    int shots = 0, longShots = 0;
    int drivers = 0;  // par 4 and 5 tee shots with the driver
    // Par 4 and 5 tee shots by where they finish (fairway, light rough,
    // deep rough, bunker, under trees, gone, elsewhere), and the hole's
    // strokes over par after each; shots from the rough and their strokes
    // to hole out; pitches from 25 to 50 yards and their finish.
    int teeLies[kTeeLies] = {};
    double teeOverPar[kTeeLies] = {};
    int roughShots = 0;
    int pitches = 0, pitchOnGreen = 0;
    double pitchFeet = 0;
    // Putts from the green by their length (kPuttFeet) and those holed.
    int puttTries[6] = {}, puttsHoled[6] = {};
};

// The upper ends of the putt lengths, in feet.
constexpr double kPuttFeet[6] = {3, 6, 10, 20, 40, 1e9};

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}
double Sd(const std::vector<double>& v) {
    const double m = Mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return v.size() < 2 ? 0 : std::sqrt(s / static_cast<double>(v.size() - 1));
}
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double ma = Mean(a), mb = Mean(b);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 60;
    const uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int tee = argc > 3 ? std::atoi(argv[3]) : coursestore::kTees - 1;
    const int pin = argc > 5 ? std::atoi(argv[5]) : -1;
    if (argc > 4 && std::string(argv[4]) == "test") {
        gRecords = kTestRecords;
        kN = sizeof kTestRecords / sizeof kTestRecords[0];
    }
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    if (!coursestore::LoadCourseFile(VO_COURSE_FILE, course.get(), &error)) {
        std::fprintf(stderr, "the demo course is missing (%s): build the default preset first\n", error.c_str());
        return 1;
    }
    std::vector<Figures> figures(kN);
    struct HoleDiag {
        int chips = 0;
        bool upDownHole = false;
        int shots = 0, teeClub = -1;
        TeeLie teeLie = kOther;
    };
    std::vector<HoleDiag> diag(kN);
    std::vector<double> attrs(kN);
    for (int i = 0; i < kN; ++i) attrs[i] = golfsim::play::ComputerPowerAttr(Ability(gRecords[i]));

    for (int r = 0; r < rounds; ++r) {
        RoundSettings s;
        s.seed = firstSeed + static_cast<uint64_t>(r);
        s.tee = tee;
        s.windMph = {course->windX, 0, course->windZ};
        for (size_t h = 0; h < course->holes.size(); ++h)
            s.pins.push_back(static_cast<int>((pin >= 0 ? static_cast<uint64_t>(pin) : s.seed + h) %
                                              std::max<size_t>(1, course->holes[h].pins.size())));
        auto round = Round::Create(course, s, &error);
        if (!round) {
            std::fprintf(stderr, "round: %s\n", error.c_str());
            return 1;
        }
        std::vector<std::unique_ptr<golfsim::play::Decider>> golfers;
        for (int i = 0; i < kN; ++i) {
            golfers.push_back(golfsim::play::MakeComputerGolfer(Ability(gRecords[i])));
            // As the game enters it: its power and recovery from the record.
            const int at = round->AddGolfer(gRecords[i].name, false, attrs[i], golfers.back().get());
            round->SetProfile(at, golfsim::play::ComputerProfile(Ability(gRecords[i])));
        }
        round->StartGame();
        while (!round->IsEndOfRound()) {
            round->StartHole();
            for (HoleDiag& d : diag) d = {};
            while (round->IsHolePlaying() && !round->IsHoleOver()) {
                const int g = round->NextToPlay();
                if (g < 0 || !round->PlayNextShot()) break;
                const golfsim::play::ShotRecord& shot = round->GetGolfer(g)->lastShot;
                Figures& fg = figures[static_cast<size_t>(g)];
                HoleDiag& hd = diag[static_cast<size_t>(g)];
                ++fg.shots;
                if (hd.shots++ == 0) {
                    hd.teeClub = shot.club;
                    hd.teeLie = TeeLieOf(shot);
                }
                if (shot.fromLie & (LIE_ROUGH | LIE_WEED_ROUGH)) ++fg.roughShots;
                if (!golfsim::play::Clubs::IsPutter(shot.club) && !(shot.fromLie & LIE_GREEN) &&
                    shot.fromPin > 25 * kYard && shot.fromPin <= 50 * kYard &&
                    (shot.outcome == ShotOutcome::Rest || shot.outcome == ShotOutcome::Holed)) {
                    const double d = shot.outcome == ShotOutcome::Holed
                                         ? 0
                                         : std::hypot(shot.to.x - round->Pin().x, shot.to.z - round->Pin().z);
                    fg.pitchFeet += d / 12.0;
                    ++fg.pitches;
                    if (shot.outcome == ShotOutcome::Holed || (shot.toLie & LIE_GREEN)) ++fg.pitchOnGreen;
                }
                if (shot.outcome == ShotOutcome::Water) ++fg.water;
                if (shot.outcome == ShotOutcome::OutOfBounds) ++fg.oob;
                if (shot.outcome == ShotOutcome::Missed) ++fg.whiffs;
                if (shot.fromLie & LIE_BUNKER) ++fg.bunkerShots;
                const bool putt = golfsim::play::Clubs::IsPutter(shot.club);
                if (putt && (shot.fromLie & LIE_GREEN)) {
                    int b = 0;
                    while (shot.fromPin / 12.0 > kPuttFeet[b]) ++b;
                    ++fg.puttTries[b];
                    if (shot.outcome == ShotOutcome::Holed || shot.gimme) ++fg.puttsHoled[b];
                }
                if (!putt && shot.fromPin >= 100 * kYard) {
                    ++fg.approaches;
                    const double miss = std::hypot(shot.to.x - round->Pin().x, shot.to.z - round->Pin().z) / kYard;
                    if (shot.outcome == ShotOutcome::Holed || (shot.toLie & LIE_GREEN)) ++fg.approachOn;
                    else if (shot.outcome == ShotOutcome::Rest && miss <= 100) {
                        fg.approachMissYd += miss;
                        ++fg.approachMisses;
                    }
                }
                const bool shortGame = !putt && !(shot.fromLie & LIE_GREEN) && shot.fromPin <= 25 * kYard;
                if (shortGame) {
                    if (hd.chips++ == 0) hd.upDownHole = true;
                    if (hd.chips == 2) ++fg.secondChips;
                }
                // Chips and pitches from off the green inside 25 yards.
                if (!golfsim::play::Clubs::IsPutter(shot.club) && !(shot.fromLie & LIE_GREEN) &&
                    shot.fromPin <= 25 * kYard &&
                    (shot.outcome == ShotOutcome::Rest || shot.outcome == ShotOutcome::Holed)) {
                    Figures& f = figures[static_cast<size_t>(g)];
                    const double d = shot.outcome == ShotOutcome::Holed
                                         ? 0
                                         : std::hypot(shot.to.x - round->Pin().x, shot.to.z - round->Pin().z);
                    f.chipFeet += d / 12.0;
                    ++f.chips;
                    if (shot.outcome == ShotOutcome::Holed || (shot.toLie & LIE_GREEN)) ++f.chipOnGreen;
                }
            }
            round->FinishHole();
            for (int g = 0; g < kN; ++g) {
                const golfsim::play::Golfer* golfer = round->GetGolfer(g);
                if (golfer->holes.empty()) continue;
                const golfsim::play::HoleScore& h = golfer->holes.back();
                Figures& f = figures[static_cast<size_t>(g)];
                if (h.putts >= 3) ++f.threePutts;
                if (h.par >= 4 && diag[static_cast<size_t>(g)].teeClub == 0) ++f.drivers;
                // Up and down: from within 25 yards off the green, one chip and at most one putt.
                if (diag[static_cast<size_t>(g)].upDownHole) {
                    ++f.upDownTries;
                    if (h.holed && diag[static_cast<size_t>(g)].chips == 1 && h.putts <= 1) ++f.upDowns;
                }
                const int par = std::clamp(h.par, 3, 5);
                if (h.par >= 4) {
                    const TeeLie tl = diag[static_cast<size_t>(g)].teeLie;
                    ++f.teeLies[tl];
                    f.teeOverPar[tl] += h.Score(s.maxStrokes) - h.par;
                }
                f.overPar[par] += h.Score(s.maxStrokes) - h.par;
                ++f.parHoles[par];
            }
        }
        for (int g = 0; g < kN; ++g) {
            const golfsim::play::Golfer* golfer = round->GetGolfer(g);
            Figures& f = figures[static_cast<size_t>(g)];
            double front = 0, back = 0;
            for (const golfsim::play::HoleScore& h : golfer->holes) {
                const int score = h.Score(s.maxStrokes);
                (h.hole <= 9 ? front : back) += score;
                ++f.holes;
                if (h.greenInRegulation) ++f.gir;
                f.penalties += h.penalties;
                if (h.par >= 4) {
                    ++f.fairwayHoles;
                    if (h.fairwayHit) ++f.fairways;
                    if (h.driveInches > 0) {
                        f.driveYards += h.driveInches / kYard;
                        ++f.drives;
                    }
                }
                if (h.holed) {
                    f.putts += h.putts;
                    ++f.puttHoles;
                }
            }
            f.front.push_back(front);
            f.back.push_back(back);
            f.total.push_back(front + back);
        }
    }

    int par = 0;
    double yards = 0;
    for (const auto& h : course->holes) {
        par += h.par;
        // Tee to green along the hole's line.
        APosition from = h.tees[tee];
        for (size_t i = 1; i < h.line.size(); ++i) {
            yards += std::hypot(h.line[i].x - from.x, h.line[i].z - from.z) / kYard;
            from = h.line[i];
        }
    }
    std::printf("%d rounds from seed %llu, par %d, tee %d (%.0f yd), course wind, pins %s\n", rounds,
                static_cast<unsigned long long>(firstSeed), par, tee, yards, pin >= 0 ? std::to_string(pin).c_str() : "drawn");
    std::printf("%-8s %6s %7s %5s %6s | %6s %6s %6s %6s %6s | %6s %6s %5s %6s %6s %5s\n", "record", "score", "avg", "sd",
                "f/b r", "fw%", "rec", "gir%", "rec", "putts", "rec", "drive", "drv%", "chipft", "chipG%", "pen");
    for (int i = 0; i < kN; ++i) {
        const Record& rec = gRecords[i];
        const Figures& f = figures[static_cast<size_t>(i)];
        std::printf("%-8s %6.1f %7.2f %5.2f %6.2f | %6.1f %6.1f %6.1f %6.1f %6.2f | %6.2f %6.1f %5.0f %6.1f %6.1f %5.2f\n",
                    rec.name, rec.score, Mean(f.total), Sd(f.total), Correlation(f.front, f.back),
                    100.0 * f.fairways / std::max(1, f.fairwayHoles), 100.0 * rec.accuracy,
                    100.0 * f.gir / std::max(1, f.holes), 100.0 * rec.greens,
                    static_cast<double>(f.putts) / std::max(1, f.puttHoles), rec.putts,
                    f.driveYards / std::max(1, f.drives), 100.0 * f.drivers / std::max(1, f.fairwayHoles), f.chipFeet / std::max(1, f.chips),
                    100.0 * f.chipOnGreen / std::max(1, f.chips),
                    static_cast<double>(f.penalties) / std::max<size_t>(1, f.total.size()));
    }
    std::printf("\nper round: water, out of bounds, whiffs, 3-putts, bunker shots, second chips; approaches from 100+ yd:\n"
                "on green %%, mean miss yd; up-and-down %%; strokes over par a hole on par 3 / 4 / 5\n");
    std::printf("%-8s %5s %5s %5s %5s %5s %5s | %5s %5s %5s | %6s | %5s %5s %5s\n", "record", "water", "oob", "whiff",
                "3putt", "bunk", "chip2", "appr", "on%", "miss", "ud%", "par3", "par4", "par5");
    for (int i = 0; i < kN; ++i) {
        const Figures& f = figures[static_cast<size_t>(i)];
        const double n = std::max<double>(1, static_cast<double>(f.total.size()));
        std::printf("%-8s %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f | %5.1f %5.1f %5.1f | %6.1f | %5.2f %5.2f %5.2f\n",
                    gRecords[i].name, f.water / n, f.oob / n, f.whiffs / n, f.threePutts / n, f.bunkerShots / n,
                    f.secondChips / n, f.approaches / n, 100.0 * f.approachOn / std::max(1, f.approaches),
                    f.approachMissYd / std::max(1, f.approachMisses), 100.0 * f.upDowns / std::max(1, f.upDownTries),
                    f.overPar[3] / std::max(1, f.parHoles[3]), f.overPar[4] / std::max(1, f.parHoles[4]),
                    f.overPar[5] / std::max(1, f.parHoles[5]));
    }
    std::printf(
        "\npar 4 and 5 tee shots by where they finish: %% of them / strokes over par on those holes;\n"
        "per round: shots from the rough; 25-50 yd pitches: feet from the pin, on green %%\n%-8s",
        "record");
    for (const char* n : kTeeLieNames) std::printf(" %12s", n);
    std::printf(" | %5s | %6s %6s\n", "rough", "pitch", "on%");
    for (int i = 0; i < kN; ++i) {
        const Figures& f = figures[static_cast<size_t>(i)];
        const double n = std::max<double>(1, static_cast<double>(f.total.size()));
        int teeShots = 0;
        for (int c : f.teeLies) teeShots += c;
        std::printf("%-8s", gRecords[i].name);
        for (int k = 0; k < kTeeLies; ++k)
            std::printf(" %5.1f/%6.2f", 100.0 * f.teeLies[k] / std::max(1, teeShots),
                        f.teeOverPar[k] / std::max(1, f.teeLies[k]));
        std::printf(" | %5.1f | %6.1f %6.1f\n", f.roughShots / n, f.pitchFeet / std::max(1, f.pitches),
                    100.0 * f.pitchOnGreen / std::max(1, f.pitches));
    }
    std::printf("\nputts from the green holed, %% by length (and putts a round of that length)\n%-8s", "record");
    for (int b = 0; b < 6; ++b) {
        const std::string range = b == 0 ? "<3 ft" : b == 5 ? "40+ ft" : std::to_string(int(kPuttFeet[b - 1])) + "-" +
                                                                           std::to_string(int(kPuttFeet[b])) + " ft";
        std::printf(" %13s", range.c_str());
    }
    std::printf("\n");
    for (int i = 0; i < kN; ++i) {
        const Figures& f = figures[static_cast<size_t>(i)];
        const double n = std::max<double>(1, static_cast<double>(f.total.size()));
        std::printf("%-8s", gRecords[i].name);
        for (int b = 0; b < 6; ++b)
            std::printf("   %5.1f (%4.1f)", 100.0 * f.puttsHoled[b] / std::max(1, f.puttTries[b]), f.puttTries[b] / n);
        std::printf("\n");
    }
    return 0;
}

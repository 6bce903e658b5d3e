// Computer golfers' season figures: seeded 18-hole rounds on the demo course
// through the engine's own round, one golfer per record of the ability
// editor's range, printed as a table. Not a timing: a measuring program.
//
//   ai_figures [rounds=60] [first seed=1] [tee=4 (back) .. 0 (forward)]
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
constexpr int kN = sizeof kRecords / sizeof kRecords[0];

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

struct Figures {
    std::vector<double> total, front, back;
    int fairways = 0, fairwayHoles = 0, gir = 0, holes = 0, putts = 0, puttHoles = 0;
    double chipFeet = 0;
    int chips = 0, chipOnGreen = 0;
    double driveYards = 0;
    int drives = 0;
    int penalties = 0;
};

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
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    if (!coursestore::LoadCourseFile(VO_COURSE_FILE, course.get(), &error)) {
        std::fprintf(stderr, "the demo course is missing (%s): build the default preset first\n", error.c_str());
        return 1;
    }
    std::vector<Figures> figures(kN);
    std::vector<double> attrs(kN);
    for (int i = 0; i < kN; ++i) attrs[i] = golfsim::play::ComputerPowerAttr(Ability(kRecords[i]));

    for (int r = 0; r < rounds; ++r) {
        RoundSettings s;
        s.seed = firstSeed + static_cast<uint64_t>(r);
        s.tee = tee;
        s.windMph = {course->windX, 0, course->windZ};
        for (size_t h = 0; h < course->holes.size(); ++h)
            s.pins.push_back(static_cast<int>((s.seed + h) % std::max<size_t>(1, course->holes[h].pins.size())));
        auto round = Round::Create(course, s, &error);
        if (!round) {
            std::fprintf(stderr, "round: %s\n", error.c_str());
            return 1;
        }
        std::vector<std::unique_ptr<golfsim::play::Decider>> golfers;
        for (int i = 0; i < kN; ++i) {
            golfers.push_back(golfsim::play::MakeComputerGolfer(Ability(kRecords[i])));
            round->AddGolfer(kRecords[i].name, false, attrs[i], golfers.back().get());
        }
        round->StartGame();
        while (!round->IsEndOfRound()) {
            round->StartHole();
            while (round->IsHolePlaying() && !round->IsHoleOver()) {
                const int g = round->NextToPlay();
                if (g < 0 || !round->PlayNextShot()) break;
                const golfsim::play::ShotRecord& shot = round->GetGolfer(g)->lastShot;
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
    std::printf("%d rounds from seed %llu, par %d, tee %d (%.0f yd), course wind\n", rounds,
                static_cast<unsigned long long>(firstSeed), par, tee, yards);
    std::printf("%-8s %6s %7s %5s %6s | %6s %6s %6s %6s %6s | %6s %6s %6s %6s %5s\n", "record", "score", "avg", "sd",
                "f/b r", "fw%", "rec", "gir%", "rec", "putts", "rec", "drive", "chipft", "chipG%", "pen");
    for (int i = 0; i < kN; ++i) {
        const Record& rec = kRecords[i];
        const Figures& f = figures[static_cast<size_t>(i)];
        std::printf("%-8s %6.1f %7.2f %5.2f %6.2f | %6.1f %6.1f %6.1f %6.1f %6.2f | %6.2f %6.1f %6.1f %6.1f %5.2f\n",
                    rec.name, rec.score, Mean(f.total), Sd(f.total), Correlation(f.front, f.back),
                    100.0 * f.fairways / std::max(1, f.fairwayHoles), 100.0 * rec.accuracy,
                    100.0 * f.gir / std::max(1, f.holes), 100.0 * rec.greens,
                    static_cast<double>(f.putts) / std::max(1, f.puttHoles), rec.putts,
                    f.driveYards / std::max(1, f.drives), f.chipFeet / std::max(1, f.chips),
                    100.0 * f.chipOnGreen / std::max(1, f.chips),
                    static_cast<double>(f.penalties) / std::max<size_t>(1, f.total.size()));
    }
    return 0;
}

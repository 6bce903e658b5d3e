// The engine alone: an 18-hole stroke-play round of four computer golfers
// on the demo course, every shot chosen, flown, rolled and ruled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/Round.h"
#include "engine/AIAbility.h"
#include "libs/golfsim/play/AIPlanner.h"

namespace {

using golfsim::play::Round;
using golfsim::play::RoundSettings;

std::shared_ptr<const coursestore::CourseDef> LoadHeathfield() {
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    if (!coursestore::LoadCourseFile(VO_COURSE_FILE, course.get(), &error)) return nullptr;
    return course;
}

void BM_Round18Holes4Golfers(benchmark::State& state) {
    auto course = LoadHeathfield();
    if (!course) {
        state.SkipWithError("the demo course is missing: build the default preset first");
        return;
    }
    // The demo course's four computer golfers: yards, accuracy, putts, score.
    const float field[4][4] = {{300, 0.78f, 1.70f, 69.0f}, {295, 0.74f, 1.72f, 69.8f},
                               {285, 0.70f, 1.75f, 70.5f}, {270, 0.66f, 1.80f, 72.4f}};
    AIAbilityVal values[4];
    for (int i = 0; i < 4; ++i) {
        values[i].drivingDistance = field[i][0] * 36.0f;
        values[i].drivingAccuracy = field[i][1];
        values[i].puttsPerHole = field[i][2];
        values[i].averageScore = field[i][3];
        values[i].greensInReg = 0.68f;
        values[i].sandSaves = 0.5f;
        values[i].scrambling = 0.58f;
    }
    uint64_t seed = 1;
    int64_t shots = 0;
    for (auto _ : state) {
        RoundSettings s;
        s.seed = seed++;
        s.windMph = {course->windX, 0, course->windZ};
        std::string error;
        auto round = Round::Create(course, s, &error);
        // New golfers each round. The flat roll-out table is shared by all
        // golfers and flown once per process; the first round pays for it.
        std::vector<std::unique_ptr<golfsim::play::AIDecider>> golfers;
        for (const AIAbilityVal& v : values) {
            golfers.push_back(std::make_unique<golfsim::play::AIDecider>(v));
            round->AddGolfer("G", false, golfsim::play::AIDecider::PowerAttrFor(v), golfers.back().get());
        }
        round->StartGame();
        while (!round->IsEndOfRound()) {
            round->StartHole();
            while (round->PlayHole()) {
            }
            round->FinishHole();
        }
        round->EndGame();
        for (int g = 0; g < round->NumGolfers(); ++g) shots += round->GetGolfer(g)->shots;
        benchmark::DoNotOptimize(round.get());
    }
    state.counters["shots_per_round"] =
        benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Round18Holes4Golfers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// The engine alone: an 18-hole stroke-play round of four golfers on the
// demo course, every shot flown, rolled and ruled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/Round.h"
#include "tests/round/PinDecider.h"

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
    // One golfer object for all rounds: its club tables are built once.
    roundtest::PinDecider decider;
    const double powers[4] = {1.0, 0.95, 0.85, 0.7};
    uint64_t seed = 1;
    int64_t shots = 0;
    for (auto _ : state) {
        RoundSettings s;
        s.seed = seed++;
        s.windMph = {course->windX, 0, course->windZ};
        std::string error;
        auto round = Round::Create(course, s, &error);
        for (double p : powers) round->AddGolfer("G", false, p, &decider);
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

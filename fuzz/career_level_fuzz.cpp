// Level and career files through the career command: load from a file, then
// every query, copy and date setter the calendar uses on each event.
#include "engine/CareerCommand.h"
#include "engine/GolfKernel.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/career/CareerFile.h"

namespace career = golfsim::career;

void WriteSeeds(fuzz::Seeds& seeds) {
    career::Career c;
    for (int i = 0; i < 3; ++i) {
        career::Event e;
        e.id = c.nextId++;
        e.name = "Event";
        e.format = 1 + i;
        e.year = 2004;
        e.month = 1 + i;
        e.day = 10 + i;
        e.rounds.resize(static_cast<size_t>(1 + i));
        e.rounds[0].playType = 5 + i;
        c.events.push_back(e);
    }
    std::string path = fuzz::TempPath("seed.gcf");
    c.Write(path.c_str());
    seeds.AddFile("level", path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CGolfKernel* kernel = new CGolfKernel;
    (void)kernel;
    static const std::string path = fuzz::TempPath("input.gcf");
    fuzz::WriteFile(path, data, size);
    CareerCommand command;
    command.RemoveAll();
    if (!command.LoadFromFile(path.c_str())) return 0;
    volatile int64_t sink = command.NumEvents() + command.GetYearOfLastEvent();
    const int events = command.NumEvents();
    for (int e = 0; e < events && e < 64; ++e) {
        command.SelectEvent(e);
        command.SelectRound(command.EventRoundReference(command.EventCurrentRound()));
        sink = sink + command.EventDateDay() + command.EventNumRounds() + command.EventFormat() +
               command.RoundRulesTypeOfPlay() + command.RoundRulesNumHoles() + command.RoundConditionsGreenSpeed() +
               command.EventEntranceFee() + command.EventPrizesPurse() + command.IsEventInProgress();
        (void)command.EventName();
        (void)command.RoundCourseName();
        (void)command.RoundCourseGUID();
        if (e == 0) {
            const int copy = command.EventCopy();
            command.SelectEvent(copy);
            command.EventFormat(CARTOURNAMENTFORMAT(3));
            command.EventDateDay(29 - command.EventNumRounds());
        }
    }
    command.SelectLastCompletedEvent();
    command.RemoveAll();
    (void)sink;
    return 0;
}

// Script files: the script reader, then a script it accepts raised for every
// trigger with facts drawn from the input.
#include <string>

#include "engine/GolfCommand.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/script/ScriptFile.h"
#include "libs/golfsim/script/ScriptTable.h"

namespace {

using namespace golfsim::script;

const char kVoice[] = "VOSCRIPT 1\n"
                      "script announcer commentary\n"
                      "situation BeginHole 0\n"
                      "  say 2 \"Hole {hole}, par {par}, {yards} yards for {name}.\"\n"
                      "  say 1 \"On to {course}.\"\n"
                      "situation EndShot 0\n"
                      "  when lie = water\n"
                      "  when yards >= 10\n"
                      "  say 1 \"Wet.\"\n"
                      "  sound 1 groan\n";

const char kGolfer[] = "VOSCRIPT 1\n"
                       "script Brask golfer\n"
                       "situation GolferAddressBall 2\n"
                       "  when putter = 1\n"
                       "  motion 1 AddressPutt\n"
                       "situation ReplayShot 2\n"
                       "  when holed = 1\n"
                       "  replay 3 1\n";

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Data/Scripts/basic.scr");
    seeds.AddInstalled("installed_golfer", "Data/Scripts/Golfer/GenericMale.scr");
    seeds.Add("voice", std::string(kVoice));
    seeds.Add("golfer", std::string(kGolfer));
    ScriptDef def;
    std::string error;
    if (ParseScript(kVoice, sizeof kVoice - 1, &def, &error)) seeds.Add("voice_written", WriteScript(def));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptDef script;
    std::string error;
    if (!ParseScript(reinterpret_cast<const char*>(data), size, &script, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // An accepted script writes back to text that reads the same.
    const std::string text = WriteScript(script);
    ScriptDef again;
    if (!ParseScript(text.data(), text.size(), &again, &error) || WriteScript(again) != text) __builtin_trap();

    ScriptTable table;
    const int slot = table.Adopt("fuzz", std::move(script));
    for (int t = 0; t < static_cast<int>(Trigger::Count); ++t) {
        SituationEvent event;
        event.trigger = static_cast<Trigger>(t);
        event.script = slot;
        event.facts.name = "Fuzz";
        for (int f = 0; f < static_cast<int>(Fact::Count); ++f)
            event.facts.Set(static_cast<Fact>(f), size > 0 ? static_cast<int>(data[(t + f) % size]) - 64 : 0);
        table.Raise(event);
        // By number too, as a voice is asked.
        SituationEvent numbered = event;
        table.RaiseNumbered(numbered, size > 0 ? data[t % size] % 40 - 2 : -1);
    }
    table.Unload(slot);
    golfsim::ClearSoundLog();
    return 0;
}

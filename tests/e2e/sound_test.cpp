// The sound of one tee shot in the built program, written by SDL's disk
// driver: silence before the swing, the impact loudest in the frame the ball
// leaves (the ball-flight log's time of the shot), the landing after it;
// with the options' ambient (effects) volume at 0 the same shot is silent,
// while the program's own record still says what played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/registry.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

constexpr int kStepMs = 20;
constexpr int kRate = 22050;

// Hole 1 for the human golfer Alex, by default in calm, overcast weather
// (no wind, no birds: nothing to hear until the swing), and the ambient
// volume given.
void WriteInstall(const ts::TempDir& dir, int ambientVolume, int wind = 1, int sky = 4) {
    ts::LinkInstall(dir);
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [wind, sky](CGameSettings& s) {
        s.WindSpeed(wind);
        s.SkyType(sky);
    });

    ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
    platform::ReloadRegistry();
    CMachineSettings sound;
    sound.LoadFromRegistry();
    sound.AmbientVolume(ambientVolume);
    EXPECT_TRUE(sound.SaveToRegistry());
    platform::ReloadRegistry();
}

std::string Script() {
    return "0 wait ready Alex 1\n"
           "1000 key SPACE\n"
           "1300 click 320 100\n"    // the swing starts
           "2290 click 320 100\n"    // power
           "3280 click 320 100\n"    // accuracy
           "0 wait flight Alex 1\n"
           "0 wait ready Alex 2\n"    // at rest, and the next shot up
           "500 quit\n";
}

struct Heard {
    bool ran = false;
    std::string why;
    std::vector<int16_t> samples;  // the disk driver's file
    long start = -1;               // clock time of its sample 0
    long shot = -1;                // clock time the ball left (ball-flight log)
    std::vector<std::string> soundLog;
};

Heard Play(int ambientVolume) {
    Heard h;
    ts::TempDir dir;
    WriteInstall(dir, ambientVolume);
    auto run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, Script(), ts::kHungRunMs,
                              {{"VO_FIXED_STEP_MS", std::to_string(kStepMs)},
                               {"VO_DEBUG_CATEGORIES", "BallFlight"},
                               {"SDL_AUDIODRIVER", "disk"},
                               {"SDL_DISKAUDIOFILE", dir.File("audio.raw")},
                               {"SDL_DISKAUDIODELAY", "0"},
                               {"VO_SOUND_LOG", dir.File("sound.log")}});
    if (!run.ended || run.code != 0) {
            return h;
    }
    h.ran = true;
    std::ifstream in(dir.File("audio.raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    h.samples.resize(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(h.samples.size() * 2),
              reinterpret_cast<char*>(h.samples.data()));
    // Sample 0 is the stream's mark (a 1, or the sound itself), after any
    // silence SDL wrote while the device was still paused.
    const auto mark = std::find_if(h.samples.begin(), h.samples.end(), [](int16_t x) { return x != 0; });
    if (mark != h.samples.end() && *mark == 1) *mark = 0;
    h.samples.erase(h.samples.begin(), mark);
    std::istringstream log(ts::ReadFile(dir.File("sound.log")));
    for (std::string line; std::getline(log, line);) {
        h.soundLog.push_back(line);
        std::sscanf(line.c_str(), "start %ld", &h.start);
    }
    const size_t at = run.debugLog.find("BallFlight] Shot Alex: ");
    if (at != std::string::npos) {
        const size_t open = run.debugLog.rfind('[', at);
        std::sscanf(run.debugLog.c_str() + open, "[%ld", &h.shot);
    }
    return h;
}

// Clock time a sound began, from the record; -1 when it did not.
long Began(const Heard& h, const std::string& prefix) {
    for (const std::string& line : h.soundLog) {
        long ms = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "%ld %63s", &ms, name) == 2 && std::string(name).rfind(prefix, 0) == 0) return ms;
    }
    return -1;
}

size_t SampleAt(const Heard& h, long ms) { return static_cast<size_t>(ms - h.start) * kRate / 1000; }

TEST(SoundEndToEnd, ATeeShotIsSilentBeforeTheImpactPeaksAsTheBallLeavesThenLands) {
    const Heard h = Play(80);
    ASSERT_TRUE(h.ran) << h.why;
    ASSERT_GE(h.start, 0) << "the sound record's start";
    ASSERT_GT(h.shot, h.start) << "the shot in the ball-flight log";
    const long impact = Began(h, "impact_");
    const long landing = Began(h, "land_");
    EXPECT_EQ(impact, h.shot) << "the impact begins as the ball leaves";
    EXPECT_EQ(Began(h, "swing"), h.shot);
    ASSERT_GT(landing, h.shot) << "the ball lands after it leaves";

    const size_t leave = SampleAt(h, h.shot), frame = kStepMs * kRate / 1000;
    ASSERT_GT(h.samples.size(), SampleAt(h, landing) + kRate / 10) << "the audio runs past the landing";
    // Nothing before the swing: no wind, no birds, no music, no clicks.
    size_t loudBefore = 0;
    for (size_t i = 0; i < leave; ++i) loudBefore += h.samples[i] != 0;
    EXPECT_EQ(loudBefore, 0u) << "samples heard before the ball left, of " << leave;
    // The loudest moment of the shot falls in the frame the ball leaves.
    const auto peak = std::max_element(h.samples.begin() + static_cast<std::ptrdiff_t>(leave), h.samples.end(),
                                       [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    const size_t peakAt = static_cast<size_t>(peak - h.samples.begin());
    EXPECT_LT(peakAt, leave + frame) << "peak " << peakAt << ", the ball leaves at " << leave;
    EXPECT_GT(std::abs(*peak), 8000);
    // The landing is heard: sound where it begins, after the impact has died away.
    const size_t land = SampleAt(h, landing);
    int landPeak = 0;
    for (size_t i = land; i < land + kRate / 10; ++i) landPeak = std::max(landPeak, std::abs(int{h.samples[i]}));
    int quietBefore = 0;
    for (size_t i = land - kRate / 10; i < land; ++i) quietBefore = std::max(quietBefore, std::abs(int{h.samples[i]}));
    EXPECT_GT(landPeak, 2000);
    EXPECT_GT(landPeak, 4 * quietBefore) << "the landing stands out";
}

TEST(SoundEndToEnd, TheOptionsEffectsVolumeAtZeroSilencesTheShot) {
    const Heard h = Play(0);
    ASSERT_TRUE(h.ran) << h.why;
    EXPECT_GT(Began(h, "impact_"), 0) << "the record still says what played";
    EXPECT_GT(Began(h, "land_"), 0);
    ASSERT_FALSE(h.samples.empty());
    size_t heard = 0;
    for (int16_t s : h.samples) heard += s != 0;
    EXPECT_EQ(heard, 0u) << "of " << h.samples.size() << " samples";
    for (const std::string& line : h.soundLog)
        if (line.find(" effects ") != std::string::npos) EXPECT_NE(line.find("volume 0.000"), std::string::npos) << line;
}

// Fair and breezy: the round's ambience is birds and wind, kept going
// while the golfer waits, at the ambient volume.
TEST(SoundEndToEnd, AFairBreezyDayHasBirdsAndWind) {
    ts::TempDir dir;
    WriteInstall(dir, 50, 3, 1);
    auto run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, "0 wait ready Alex 1\n3000 quit\n", ts::kHungRunMs,
                              {{"VO_SOUND_LOG", dir.File("sound.log")}});
    ASSERT_TRUE(run.ended && run.code == 0) << run.log;
    const std::string log = ts::ReadFile(dir.File("sound.log"));
    EXPECT_NE(log.find(" birdsong ambience gain"), std::string::npos) << log;
    EXPECT_NE(log.find(" wind ambience gain"), std::string::npos) << log;
    // Moderate wind (10 mph): the birds a third quieter than on a still day.
    EXPECT_NE(log.find("birdsong ambience gain 0.533 volume 0.500"), std::string::npos)
        << "the birds at the ambient volume\n" << log;
}

}  // namespace

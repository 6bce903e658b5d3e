// The engine's generated sounds and when it plays them: the shot's sounds
// by club, strike and lie at their moments of the flight, the ambience by
// weather, the volumes from the machine settings, and the output written
// through SDL's disk driver in step with the fixed-step clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "libs/golfsim/script/ScriptTable.h"
#include "engine/SoundResponse.h"
#include "engine/Position.h"
#include "libs/golfsim/sound/GameSounds.h"
#include "libs/golfsim/sound/SoundEffects.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "tests/support/TestSupport.h"

namespace {

namespace snd = golfsim::sound;
namespace ts = testing_support;
using platform::SoundGroup;

constexpr DWORD kStepMs = 20;

// The program's output started afresh on a fixed clock, with no device.
class GameSounds : public ::testing::Test {
protected:
    void SetUp() override {
        AIL_shutdown();
        platform::SetFixedStep(kStepMs);
        snd::Start();
        platform::ClearSoundsPlayed();
        for (int g = 0; g < static_cast<int>(SoundGroup::Count); ++g)
            platform::SoundMixer().SetVolume(static_cast<SoundGroup>(g), 1.0f);
    }
    void TearDown() override {
        AIL_shutdown();
        platform::SetFixedStep(0);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::AdvanceFrame();
    }
    // Clock time each sound began at, by name, relative to t0.
    static std::map<std::string, long> Began(DWORD t0) {
        std::map<std::string, long> at;
        for (const auto& p : platform::SoundsPlayed()) at.emplace(p.name, static_cast<long>(p.at - t0));
        return at;
    }
};

TEST(SoundEffects, EverySoundIsMadeAudibleAndInRange) {
    std::map<std::string, platform::SoundSamples> sounds;
    for (const std::string& name : snd::SoundNames()) sounds[name] = snd::MakeSound(name);
    EXPECT_TRUE(snd::MakeSound("no such sound").empty());
    std::map<std::string, const platform::SoundSamples*> byName;
    for (const auto& [name, s] : sounds) {
        ASSERT_FALSE(s.empty()) << name;
        float peak = 0;
        for (float x : s) {
            ASSERT_TRUE(std::isfinite(x)) << name;
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 0.91f) << name << ": room left for mixing";
        byName[name] = &s;
    }
    // What the engine and the scripts ask for.
    for (const char* name : {"swing", "cup", "ball_in_cup", "ball_whoosh", "applause", "applause_light", "cheer",
                             "groan", "sigh", "murmur", "birdsong", "wind", "click", "list_click", "highlight",
                             "chime", "bag_rattle", "club_pull", "fanfare", "music_theme"})
        EXPECT_TRUE(byName.count(name)) << name;
    for (const char* lie : {"fairway", "rough", "green", "sand", "water", "trees"})
        EXPECT_TRUE(byName.count(std::string("land_") + lie)) << lie;
    for (int club : {0, 12, 17, 20})
        for (snd::Strike q : {snd::Strike::Pure, snd::Strike::Thin, snd::Strike::Heavy}) {
            const std::string name = snd::ImpactSound(club, q);
            ASSERT_TRUE(byName.count(name)) << name;
            // The impact is a strike: loudest within its first 10 ms.
            const auto& s = *byName[name];
            const auto peak = std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
            EXPECT_LT(peak - s.begin(), platform::kSoundRate / 100) << name;
        }
    // The strikes of one club sound different.
    EXPECT_NE(*byName["impact_iron_pure"], *byName["impact_iron_thin"]);
    EXPECT_NE(*byName["impact_iron_pure"], *byName["impact_iron_heavy"]);
    EXPECT_NE(*byName["impact_wood_pure"], *byName["impact_iron_pure"]);
    // Loops run on without a seam: the end leads into the start.
    for (const auto& [name, s] : byName) {
        if (!snd::IsLoopSound(name)) continue;
        EXPECT_LT(std::fabs(s->back() - s->front()), 0.05f) << name;
    }
}

TEST(SoundEffects, ClubStrikeAndLieChooseTheSound) {
    EXPECT_EQ(snd::ImpactSound(0, snd::Strike::Pure), "impact_wood_pure");
    EXPECT_EQ(snd::ImpactSound(12, snd::Strike::Thin), "impact_iron_thin");
    EXPECT_EQ(snd::ImpactSound(18, snd::Strike::Heavy), "impact_wedge_heavy");
    EXPECT_EQ(snd::ImpactSound(20, snd::Strike::Heavy), "impact_putter_pure") << "a putt has one sound";
    EXPECT_EQ(snd::ImpactSound(99, snd::Strike::Pure), "impact_iron_pure") << "an unknown club";

    struct StrikeCase {
        double power, planned, error;
        snd::Strike want;
    };
    const StrikeCase strikes[] = {
        {1.0, 1.0, 0.0, snd::Strike::Pure},  {0.95, 1.0, -1.5, snd::Strike::Pure}, {1.0, 1.0, 4.0, snd::Strike::Thin},
        {1.0, 1.0, -4.0, snd::Strike::Thin}, {0.5, 1.0, 0.0, snd::Strike::Heavy},  {0.4, 0.0, 0.0, snd::Strike::Pure},
        {NAN, 1.0, NAN, snd::Strike::Pure},
    };
    for (const StrikeCase& c : strikes)
        EXPECT_EQ(snd::StrikeOf(c.power, c.planned, c.error), c.want) << c.power << " " << c.error;

    struct LieCase {
        uint32_t lie;
        const char* want;
    };
    const LieCase lies[] = {
        {LIE_FAIRWAY, "land_fairway"}, {LIE_ROUGH, "land_rough"},           {LIE_GREEN, "land_green"},
        {LIE_FRINGE, "land_green"},    {LIE_BUNKER, "land_sand"},           {LIE_WATER | LIE_HAZARD, "land_water"},
        {LIE_ROUGH | LIE_TREES, "land_trees"}, {LIE_OUT_OF_BOUNDS, ""},
    };
    for (const LieCase& c : lies) EXPECT_EQ(snd::LandingSound(c.lie), c.want) << c.lie;
}

TEST(SoundEffects, TheLandingIsWhereTheFlightFirstMeetsTheGround) {
    using golfsim::flight::Vec3;
    const golfsim::flight::PlaneGround ground(LIE_BUNKER, 10.0);
    // Up, over and down: the ground is met at point 6, then a bounce.
    const std::vector<Vec3> flight = {{0, 10, 0},  {0, 40, 10}, {0, 70, 20},  {0, 80, 30}, {0, 60, 40},
                                      {0, 30, 50}, {0, 11, 60}, {0, 20, 65},  {0, 10, 70}};
    snd::ShotSounds s;
    snd::FindLanding(flight, ground, 10, &s);
    EXPECT_EQ(s.landingMs, 60);
    EXPECT_EQ(s.landingLie, LIE_BUNKER);
    // A bounce between two points: down, then up again, still near the ground.
    const std::vector<Vec3> skipped = {{0, 10, 0}, {0, 50, 10}, {0, 30, 20}, {0, 16, 30}, {0, 20, 40}};
    snd::FindLanding(skipped, ground, 10, &s);
    EXPECT_EQ(s.landingMs, 40);
    // A putt never leaves the ground; nor does a trail of bad numbers land.
    const std::vector<Vec3> putt = {{0, 10, 0}, {0, 10, 10}, {0, 10.5, 20}, {0, 10, 30}};
    snd::FindLanding(putt, ground, 10, &s);
    EXPECT_EQ(s.landingMs, -1);
    const std::vector<Vec3> bad = {{NAN, 10, 0}, {0, INFINITY, 0}};
    snd::FindLanding(bad, ground, 10, &s);
    EXPECT_EQ(s.landingMs, -1);
    EXPECT_EQ(s.treeMs, -1);
}

TEST_F(GameSounds, AShotsSoundsComeAtTheirMomentsAndAnEarlyDropCancelsTheRest) {
    const DWORD t0 = platform::Now();
    snd::ShotSounds shot;
    shot.club = 12;
    shot.strike = snd::Strike::Thin;
    shot.landingMs = 400;
    shot.landingLie = LIE_FAIRWAY;
    shot.cupMs = 1000;
    snd::PlayShot(shot);
    Frames(60);
    auto at = Began(t0);
    EXPECT_EQ(at["swing"], 0);
    EXPECT_EQ(at["impact_iron_thin"], 0);
    EXPECT_EQ(at["land_fairway"], 400);
    EXPECT_EQ(at["cup"], 1000);

    platform::ClearSoundsPlayed();
    const DWORD t1 = platform::Now();
    shot.strike = snd::Strike::Pure;
    shot.landingLie = LIE_WATER;
    const int tag = snd::PlayShot(shot);
    Frames(5);
    snd::CancelShot(tag);
    Frames(60);
    at = Began(t1);
    EXPECT_EQ(at.count("impact_iron_pure"), 1u);
    EXPECT_EQ(at.count("land_water"), 0u) << "the ball was put down before it landed";
    EXPECT_EQ(at.count("cup"), 0u);

    // A whiff: the swing alone; a putt: no swish.
    platform::ClearSoundsPlayed();
    shot = snd::ShotSounds{};
    shot.missed = true;
    snd::PlayShot(shot);
    snd::ShotSounds putt;
    putt.club = 20;
    putt.putt = true;
    putt.cupMs = 200;
    snd::PlayShot(putt);
    Frames(20);
    std::vector<std::string> names;
    for (const auto& p : platform::SoundsPlayed()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"swing", "impact_putter_pure", "cup"}));
}

TEST_F(GameSounds, AmbienceFollowsTheWeatherAndFadesWhenNoLongerKept) {
    struct Case {
        double mph;
        int sky;
        bool gallery;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {0, 1, false, {"birdsong"}},
        {10, 1, false, {"birdsong", "wind"}},
        {20, 5, false, {"wind"}},
        {0, 4, false, {}},
        {0, 4, true, {"murmur"}},
    };
    for (const Case& c : cases) {
        AIL_shutdown();
        snd::Start();
        platform::ClearSoundsPlayed();
        snd::KeepAmbience(c.mph, c.sky, c.gallery);
        Frames(2);
        std::vector<std::string> names;
        for (const auto& p : platform::SoundsPlayed()) names.push_back(p.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.want) << c.mph << " mph, sky " << c.sky;
        // Kept again within its time: the same voices go on; then let go.
        snd::KeepAmbience(c.mph, c.sky, c.gallery);
        Frames(2);
        EXPECT_EQ(platform::SoundsPlayed().size(), c.want.size());
        Frames(200);
        EXPECT_EQ(platform::SoundMixer().NumVoices(), 0u) << "faded out and stopped";
    }
}

TEST_F(GameSounds, TheOptionsVolumesReachTheGroups) {
    CMachineSettings settings;
    settings.AmbientVolume(0);
    settings.CrowdVolume(50);
    settings.MusicVolume(100);
    snd::ApplyVolumes(settings);
    platform::Mixer& m = platform::SoundMixer();
    EXPECT_EQ(m.Volume(SoundGroup::Effects), 0.0f);
    EXPECT_EQ(m.Volume(SoundGroup::Ambience), 0.0f);
    EXPECT_EQ(m.Volume(SoundGroup::Interface), 0.0f);
    EXPECT_EQ(m.Volume(SoundGroup::Crowd), 0.5f);
    EXPECT_EQ(m.Volume(SoundGroup::Music), 1.0f);
    settings.AmbientVolume(250);
    snd::ApplyVolumes(settings);
    EXPECT_EQ(m.Volume(SoundGroup::Effects), 1.0f) << "held to 100";
}

// The options page writes the kernel's machine settings while a slider
// moves; the next frame already mixes at the new volume. The sound command
// mutes and plays as the program asks.
TEST_F(GameSounds, TheKernelsVolumesApplyFromTheNextFrameAndTheCommandPlays) {
    CGolfKernel kernel;
    CMessageManager messages;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    CMachineSettings* machine = kernel.MachineSettings();
    ASSERT_NE(machine, nullptr);
    platform::Mixer& m = platform::SoundMixer();
    machine->MusicVolume(30);
    machine->AmbientVolume(70);
    Frames(1);
    EXPECT_FLOAT_EQ(m.Volume(SoundGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(m.Volume(SoundGroup::Effects), 0.7f);
    machine->MusicVolume(0);
    Frames(1);
    EXPECT_EQ(m.Volume(SoundGroup::Music), 0.0f);

    CSoundCommand sound;
    sound.TurnOn();
    platform::ClearSoundsPlayed();
    sound.StartMusic(static_cast<MusicState>(9));
    sound.StartMusic(static_cast<MusicState>(9));  // already playing: not twice
    EXPECT_TRUE(sound.Play(ISOUND_BUTTON_CLICK));
    EXPECT_TRUE(sound.Play("applause", false));
    Frames(1);
    std::vector<std::string> names;
    for (const auto& p : platform::SoundsPlayed()) names.push_back(p.name + " " + platform::SoundGroupName(p.group));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"applause crowd", "click interface", "music_theme music"}));
    sound.StopMusic();
    sound.TurnOff();
    EXPECT_TRUE(m.IsMuted());
    EXPECT_FALSE(sound.Play(ISOUND_BUTTON_CLICK)) << "nothing plays while the sound is off";
    sound.TurnOn();
    EXPECT_FALSE(m.IsMuted());
    sound.FlushAllSounds();
    EXPECT_EQ(m.NumVoices(), 0u);
}

// A long session's sounds: the record keeps the latest of them, in order,
// and does not grow with the session.
TEST_F(GameSounds, TheRecordOfSoundsPlayedKeepsTheLatestOnly) {
    const size_t n = platform::kSoundsKept + 300;
    size_t room = 0;
    for (size_t i = 0; i < n; ++i) {
        snd::PlayCrowd(i % 2 ? "cheer" : "groan", 0.5f);
        Frames(1);
        if (i == 0) room = platform::SoundsPlayed().capacity();
    }
    const std::vector<platform::SoundPlayed>& played = platform::SoundsPlayed();
    EXPECT_EQ(played.capacity(), room) << "its room is taken with the first sound, not stepped up as it fills";
    ASSERT_LE(played.size(), platform::kSoundsKept);
    ASSERT_GE(played.size(), platform::kSoundsKept * 7 / 8) << "the latest are kept";
    EXPECT_EQ(played.back().name, "cheer") << "the last one played";
    EXPECT_EQ(played.back().at, platform::Now() - kStepMs) << "began in the last frame";
    for (size_t k = 1; k < played.size(); ++k) {
        ASSERT_EQ(played[k].at, played[k - 1].at + kStepMs) << k << ": one a frame, oldest first";
        ASSERT_NE(played[k].name, played[k - 1].name) << k;
    }
}

// A script's crowd sound is the crowd's, louder the better the shot: a
// holed ball loudest, then by how near the pin it stopped.
TEST_F(GameSounds, ACrowdCheersLouderForABetterShot) {
    using golfsim::script::Fact;
    struct Case {
        int yards;
        bool holed;
    };
    const Case cases[] = {{60, false}, {20, false}, {2, false}, {30, true}};
    std::vector<float> gains;
    for (const Case& c : cases) {
        platform::ClearSoundsPlayed();
        SoundResponse response;
        response.SetSound("applause", false);
        SituationEvent event;
        event.facts.Set(Fact::Yards, c.yards);
        event.facts.Set(Fact::Holed, c.holed ? 1 : 0);
        response.Invoke(&event);
        Frames(1);
        ASSERT_EQ(platform::SoundsPlayed().size(), 1u);
        EXPECT_EQ(platform::SoundsPlayed()[0].group, SoundGroup::Crowd);
        gains.push_back(platform::SoundsPlayed()[0].gain);
    }
    EXPECT_TRUE(std::is_sorted(gains.begin(), gains.end())) << gains[0] << " " << gains[1] << " " << gains[2];
    EXPECT_LT(gains[0], gains[2]);
    EXPECT_FLOAT_EQ(gains[3], 1.0f);
}

// Through SDL's disk driver, unpaced: the file holds the frames' samples
// from the stream's mark; an impact played in frame 25 is silent before
// that frame's instant and loudest inside it.
TEST_F(GameSounds, TheDiskDriverWritesTheFramesSamplesInStep) {
    AIL_shutdown();
    ts::TempDir dir;
    const std::string file = dir.File("out.raw");
    ts::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ts::ScopedEnv path("SDL_DISKAUDIOFILE", file);
    ts::ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    snd::Start();
    if (!platform::SoundDeviceOpen()) GTEST_SKIP() << "SDL has no disk audio driver here";
    const DWORD t0 = platform::SoundStartTime();
    Frames(25);
    const DWORD hit = platform::Now();
    snd::ShotSounds shot;
    shot.club = 0;
    snd::PlayShot(shot);
    Frames(25);
    AIL_shutdown();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * 2),
              reinterpret_cast<char*>(samples.data()));
    // The stream's first sample is its mark; SDL may have written silence
    // before it while the device was still paused.
    const auto mark = std::find_if(samples.begin(), samples.end(), [](int16_t x) { return x != 0; });
    ASSERT_NE(mark, samples.end());
    EXPECT_EQ(*mark, 1);
    samples.erase(samples.begin(), mark + 1);
    samples.insert(samples.begin(), 0);
    const size_t start = static_cast<size_t>(hit - t0) * platform::kSoundRate / 1000;
    const size_t frame = kStepMs * platform::kSoundRate / 1000;
    ASSERT_GE(samples.size(), start + 20 * frame) << "every frame's samples were written";
    for (size_t i = 0; i < start; ++i) ASSERT_EQ(samples[i], 0) << "silence before, at " << i;
    const auto loudest = std::max_element(samples.begin(), samples.end(),
                                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    const size_t peak = static_cast<size_t>(loudest - samples.begin());
    EXPECT_GE(peak, start);
    EXPECT_LT(peak, start + frame) << "the impact's peak in its frame";
    EXPECT_GT(std::abs(*loudest), 10000);
}

}  // namespace

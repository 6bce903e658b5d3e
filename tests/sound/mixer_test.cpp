// The sound system's mixer: gains and group volumes, mixing, clipping,
// delays, loops, stopping and muting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/sound.h"

namespace {

using platform::Mixer;
using platform::SoundGroup;

// Checks platform::Mixer by comparing its 16-bit output and its record of voices with numbers
// worked out by hand. A test registers sounds as float samples, starts voices with Play and pulls
// blocks through Render. Each Render also moves the mixer's position on, so successive calls read
// consecutive stretches, and the order of Play, Render and volume changes decides what is
// expected. Started voices are collected by TakeStarted, and voices still held are counted by
// NumVoices.
std::vector<int16_t> Render(Mixer& m, size_t n) {
    std::vector<int16_t> out(n);
    m.Render(out.data(), n);
    return out;
}

// A level sound makes position irrelevant to loudness: a sample shows only gain, volume and the
// number of voices, and zero marks where nothing sounds.
Mixer WithConstant(float level, size_t length = 1000) {
    Mixer m;
    m.AddSound("dc", platform::SoundSamples(length, level));
    return m;
}

TEST(Mixer, GainAndGroupVolumeScaleTheSound) {
    struct Case {
        float gain, volume;
    };
    const Case cases[] = {{1, 1}, {0.5f, 1}, {1, 0.25f}, {0.5f, 0.5f}, {1, 0}, {0, 1}};
    for (const Case& c : cases) {
        Mixer m = WithConstant(0.5f);
        m.SetVolume(SoundGroup::Effects, c.volume);
        // Zero gain or zero volume still yields a voice: Play returns a nonzero handle, and only
        // the output is silent.
        ASSERT_NE(m.Play("dc", SoundGroup::Effects, c.gain), 0);
        const auto out = Render(m, 10);
        // Full scale is 32767, so level, gain and volume of 0.5 each give about 4096. The
        // tolerance of 1 allows either rounding or truncation.
        const double want = 0.5 * c.gain * c.volume * 32767;
        for (int16_t s : out) EXPECT_NEAR(s, want, 1.0) << c.gain << " " << c.volume;
    }
}

TEST(Mixer, VolumesAreHeldToTheirRangeAndEachGroupHasItsOwn) {
    Mixer m = WithConstant(0.5f);
    m.SetVolume(SoundGroup::Music, 3.0f);
    EXPECT_EQ(m.Volume(SoundGroup::Music), 1.0f);
    m.SetVolume(SoundGroup::Music, -1.0f);
    EXPECT_EQ(m.Volume(SoundGroup::Music), 0.0f);
    m.SetVolume(SoundGroup::Music, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m.Volume(SoundGroup::Music), 0.0f) << "not a number changes nothing";
    // Music silenced, effects still heard.
    m.Play("dc", SoundGroup::Music, 1);
    m.Play("dc", SoundGroup::Effects, 1);
    const auto out = Render(m, 4);
    // One voice alone gives about 16383; had the silenced music leaked in at full volume, the sum
    // would be near 32767.
    EXPECT_NEAR(out[0], 0.5 * 32767, 1.0);
}

TEST(Mixer, VoicesAddAndTheSumIsClippedNotWrapped) {
    Mixer m = WithConstant(0.3f);
    m.AddSound("loud", platform::SoundSamples(100, 0.8f));
    m.AddSound("low", platform::SoundSamples(100, -0.8f));
    m.Play("dc", SoundGroup::Effects, 1);
    m.Play("dc", SoundGroup::Effects, 1);
    EXPECT_NEAR(Render(m, 1)[0], 0.6 * 32767, 1.0);

    Mixer up = WithConstant(0.8f);
    up.Play("dc", SoundGroup::Effects, 1);
    up.Play("dc", SoundGroup::Crowd, 1);
    up.Play("dc", SoundGroup::Music, 1);
    // Three voices at 0.8 sum to 2.4, about 78640, which would wrap to roughly 13104 in 16 bits.
    EXPECT_EQ(Render(up, 1)[0], 32767);

    Mixer down = WithConstant(-0.8f);
    down.Play("dc", SoundGroup::Effects, 1);
    down.Play("dc", SoundGroup::Effects, 1);
    // The sum of -1.6 stops at the lowest int16_t, one step further from zero than the positive
    // limit.
    EXPECT_EQ(Render(down, 1)[0], -32768);
}

TEST(Mixer, ADelayedVoiceBeginsAtItsSampleAndIsReportedThere) {
    Mixer m = WithConstant(0.5f, 50);
    // Moves the position to 30 first, so that a delay counted from now can be told from one
    // counted from the mixer's beginning.
    m.Render(std::vector<int16_t>(30).data(), 30);
    ASSERT_NE(m.Play("dc", SoundGroup::Effects, 1, 100), 0);
    const auto out = Render(m, 300);
    for (size_t i = 0; i < out.size(); ++i) {
        const bool inside = i >= 100 && i < 150;
        EXPECT_EQ(out[i] != 0, inside) << i;
    }
    const auto started = m.TakeStarted();
    ASSERT_EQ(started.size(), 1u);
    // The start is reported as an absolute position, 30 + 100, although the voice sits at index
    // 100 of its block.
    EXPECT_EQ(started[0].sample, 130);
    EXPECT_EQ(started[0].name, "dc");
    EXPECT_EQ(m.NumVoices(), 0u) << "an ended voice is dropped";
    // Taking the list empties it, so a start is reported once.
    EXPECT_TRUE(m.TakeStarted().empty());
}

// A voice due exactly where a block ends begins with the next block, mixed
// or only moved on: not one block early, heard as silence.
TEST(Mixer, AVoiceDueAtABlocksEndBeginsInTheNextBlock) {
    for (bool mixed : {true, false}) {
        SCOPED_TRACE(mixed ? "mixed" : "moved on");
        Mixer m = WithConstant(0.5f, 50);
        ASSERT_NE(m.Play("dc", SoundGroup::Effects, 1, 64), 0);
        if (mixed) {
            for (int16_t s : Render(m, 64)) EXPECT_EQ(s, 0);
        } else {
            // A null buffer advances the mixer by 64 samples without mixing.
            m.Render(nullptr, 64);
        }
        EXPECT_TRUE(m.TakeStarted().empty()) << "begun a block early";
        const auto out = Render(m, 64);
        EXPECT_NEAR(out[0], 0.5 * 32767, 1.0) << "its first sample opens the block";
        EXPECT_NE(out[49], 0);
        EXPECT_EQ(out[50], 0);
        const auto started = m.TakeStarted();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].sample, 64);
    }
}

TEST(Mixer, ALoopRunsUntilStoppedAndAVolumeChangeIsHeardAtOnce) {
    Mixer m;
    m.AddSound("ramp", {0.1f, 0.2f, 0.3f});
    const int v = m.Play("ramp", SoundGroup::Ambience, 1, 0, true);
    auto out = Render(m, 7);
    // Each level times 32767, over two full rounds and one sample more, so the loop next stands at
    // 0.2.
    const int16_t want[] = {3277, 6553, 9830, 3277, 6553, 9830, 3277};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[i], want[i], 1) << i;
    m.SetVolume(SoundGroup::Ambience, 0.5f);
    out = Render(m, 1);
    EXPECT_NEAR(out[0], 6553 / 2, 1) << "the next sample already at half";
    m.SetGain(v, 0);
    EXPECT_EQ(Render(m, 1)[0], 0);
    // A gain of 0 silences the voice but does not end it; the loop needs Stop.
    EXPECT_TRUE(m.IsPlaying(v));
    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Mixer, StoppingByTagGroupOrPendingOnly) {
    Mixer m = WithConstant(0.25f);
    const int now = m.Play("dc", SoundGroup::Effects, 1, 0, false, 7);
    const int later = m.Play("dc", SoundGroup::Effects, 1, 500, false, 7);
    const int other = m.Play("dc", SoundGroup::Crowd, 1, 0, false, 8);
    Render(m, 10);
    // Only 10 samples have gone by, so the voice delayed by 500 has not begun, while the other
    // voice with tag 7 has.
    m.StopPending(7);
    EXPECT_TRUE(m.IsPlaying(now)) << "already heard: plays out";
    EXPECT_FALSE(m.IsPlaying(later));
    m.StopGroup(SoundGroup::Crowd);
    EXPECT_FALSE(m.IsPlaying(other));
    m.StopTagged(7);
    EXPECT_EQ(m.NumVoices(), 0u);
}

TEST(Mixer, MutedOutputIsSilentWhileVoicesRunOn) {
    Mixer m = WithConstant(0.5f, 20);
    m.Play("dc", SoundGroup::Effects, 1);
    m.SetMuted(true);
    for (int16_t s : Render(m, 10)) EXPECT_EQ(s, 0);
    m.SetMuted(false);
    const auto out = Render(m, 20);
    // Muting used up 10 of the 20 samples, leaving indexes 0 to 9 audible.
    EXPECT_NE(out[9], 0);
    EXPECT_EQ(out[10], 0) << "the voice ran on while muted";
}

TEST(Mixer, MovingOnWithoutMixingKeepsVoicesWhereMixingWould) {
    // A loop of 7 and a sound of 5 starting at 3, moved on 12 samples both ways.
    platform::SoundSamples ramp(7), shortOne(5, 0.25f);
    // Seven different levels, so a loop resumed at the wrong sample shows in the output.
    for (int i = 0; i < 7; ++i) ramp[static_cast<size_t>(i)] = 0.1f * static_cast<float>(i + 1);
    Mixer mixed, moved;
    for (Mixer* m : {&mixed, &moved}) {
        m->AddSound("ramp", ramp);
        m->AddSound("short", shortOne);
        m->Play("ramp", SoundGroup::Ambience, 1, 0, true);
        m->Play("short", SoundGroup::Effects, 1, 3);
    }
    Render(mixed, 12);
    moved.Render(nullptr, 12);
    EXPECT_EQ(moved.Position(), 12);
    EXPECT_EQ(moved.NumVoices(), 1u) << "the short sound ended";
    EXPECT_EQ(moved.TakeStarted().size(), 2u);
    // After 12 samples the loop of 7 stands at index 5; nine more carry both mixers across its
    // wrap.
    EXPECT_EQ(Render(moved, 9), Render(mixed, 9));
}

TEST(Mixer, UnknownSoundsAndBadGainsPlayNothing) {
    Mixer m = WithConstant(0.5f);
    m.AddSound("empty", {});
    EXPECT_EQ(m.Play("nothing", SoundGroup::Effects, 1), 0);
    EXPECT_EQ(m.Play("empty", SoundGroup::Effects, 1), 0);
    EXPECT_EQ(m.Play("dc", SoundGroup::Effects, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(m.Play("dc", SoundGroup::Count, 1), 0);
    EXPECT_EQ(m.NumVoices(), 0u);
    // A maker makes a missing sound when first played, once; what it cannot
    // make stays unknown.
    int made = 0;
    m.SetMaker([&made](const std::string& name) {
        ++made;
        return name == "beep" ? platform::SoundSamples(8, 0.5f) : platform::SoundSamples{};
    });
    EXPECT_NE(m.Play("beep", SoundGroup::Effects, 1), 0);
    EXPECT_NE(m.Play("beep", SoundGroup::Effects, 1), 0);
    EXPECT_EQ(m.Play("nothing", SoundGroup::Effects, 1), 0);
    // One call for the first beep, none for the second, and one for the name that failed before
    // the maker was set.
    EXPECT_EQ(made, 2);
    // Clears the beep voices so that the last count depends on dc alone.
    m.StopGroup(SoundGroup::Effects);
    // Replacing a sound stops its voices rather than leave them on freed samples.
    m.Play("dc", SoundGroup::Effects, 1);
    m.AddSound("dc", platform::SoundSamples(4, 0.1f));
    EXPECT_EQ(m.NumVoices(), 0u);
}

}  // namespace

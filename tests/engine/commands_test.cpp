// Command objects: binding to the kernel, copy and assignment keeping the
// kind, message boxes through the kernel's message service, sounds.
#include "engine/GolfCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/CameraCommand.h"
#include "engine/CareerCommand.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/NetworkCommand.h"
#include "engine/RenderCommand.h"
#include "engine/ScriptCommand.h"
#include "engine/SeasonCommand.h"

namespace {

struct KindCase {
    const char* name;
    std::function<CGolfKernel*()> boundKernel;
};

const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"System", [] { return CSystemCommand().GetKernel(); }},
        {"Animation", [] { return CAnimationCommand().GetKernel(); }},
        {"Error", [] { return CErrorCommand().GetKernel(); }},
        {"Camera", [] { return CCameraCommand().GetKernel(); }},
        {"Sound", [] { return CSoundCommand().GetKernel(); }},
        {"Game", [] { return CGameCommand().GetKernel(); }},
        {"GameWithId", [] { return CGameCommand(3).GetKernel(); }},
        {"Script", [] { return ScriptCommand().GetKernel(); }},
        {"Season", [] { return SeasonCommand(2).GetKernel(); }},
        {"Career", [] { return CareerCommand(1).GetKernel(); }},
    };
    return kinds;
}

TEST(CommandBinding, StackCommandsBindToTheCurrentKernel) {
    ASSERT_EQ(CGolfKernel::GetKernel(), nullptr);
    for (const KindCase& k : Kinds()) EXPECT_EQ(k.boundKernel(), nullptr) << k.name;
    {
        CGolfKernel kernel;
        for (const KindCase& k : Kinds()) EXPECT_EQ(k.boundKernel(), &kernel) << k.name;
    }
    for (const KindCase& k : Kinds()) EXPECT_EQ(k.boundKernel(), nullptr) << k.name;
}

TEST(CommandBinding, GameSettingsAreOneObjectAndNeedAKernel) {
    EXPECT_EQ(CSystemCommand().GetGameSettings(), nullptr);
    CGolfKernel kernel;
    CGameSettings* a = CSystemCommand().GetGameSettings();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CSystemCommand().GetGameSettings(), a);
    CAnimationCommand anim;
    EXPECT_NE(anim.GetAnimator(), nullptr);
}

// Copying copies the kernel and the selection; assigning through the base
// leaves the target's kind alone.
TEST(CommandCopy, CopyAndAssignmentKeepTheKind) {
    CGolfKernel* k1 = reinterpret_cast<CGolfKernel*>(0x1000);
    CGolfKernel* k2 = reinterpret_cast<CGolfKernel*>(0x2000);

    CGameCommand game(7);
    CErrorCommand error;
    CGolfCommand& errorAsBase = error;
    static_cast<CGolfCommand&>(game) = CGolfCommand(k1);
    errorAsBase = game;
    EXPECT_EQ(typeid(errorAsBase), typeid(CErrorCommand));
    EXPECT_EQ(error.GetKernel(), k1);

    CGameCommand other(9);
    static_cast<CGolfCommand&>(other) = CGolfCommand(k2);
    other = game;
    EXPECT_EQ(other.GetGameID(), 7);
    EXPECT_EQ(other.GetKernel(), k1);

    CGameCommand copy(game);
    EXPECT_EQ(typeid(copy), typeid(CGameCommand));
    EXPECT_EQ(copy.GetGameID(), 7);
    EXPECT_EQ(copy.GetKernel(), k1);

    // A copy made as the base is only the base.
    CGolfCommand sliced(game);
    EXPECT_EQ(typeid(sliced), typeid(CGolfCommand));
    EXPECT_EQ(sliced.GetKernel(), k1);

    SeasonCommand season(4);
    season.tournamentId = 2;
    season.roundId = 3;
    SeasonCommand seasonCopy;
    seasonCopy = season;
    EXPECT_EQ(seasonCopy.GetSeasonId(), 4);
    EXPECT_EQ(seasonCopy.tournamentId, 2);
    EXPECT_EQ(seasonCopy.GetRoundId(), 3);

    CareerCommand career(5);
    CareerCommand careerCopy(career);
    EXPECT_EQ(careerCopy.GetCareerId(), 5);

    NetworkCommand net;
    DCommand& netAsBase = net;
    netAsBase = DCommand();
    EXPECT_EQ(typeid(netAsBase), typeid(NetworkCommand));
    RenderCommand render;
    RenderCommand renderCopy(render);
    EXPECT_EQ(typeid(static_cast<DCommand&>(renderCopy)), typeid(RenderCommand));
}

// ---- Message boxes ----

class RecordingMessages : public CMessageManager {
public:
    int Show(const char* text, const char* caption, unsigned long type) override {
        return Log("Show ss " + std::string(text) + "|" + caption, type);
    }
    int Show(const char* text, unsigned long caption, unsigned long type) override {
        return Log("Show si " + std::string(text) + "|" + std::to_string(caption), type);
    }
    int Show(unsigned long text, const char* caption, unsigned long type) override {
        return Log("Show is " + std::to_string(text) + "|" + caption, type);
    }
    int Show(unsigned long text, unsigned long caption, unsigned long type) override {
        return Log("Show ii " + std::to_string(text) + "|" + std::to_string(caption), type);
    }
    int ShowBlocked(const char* text, unsigned long caption, unsigned long type) override {
        return Log("Blocked si " + std::string(text) + "|" + std::to_string(caption), type);
    }
    int ShowBlocked(unsigned long text, unsigned long caption, unsigned long type) override {
        return Log("Blocked ii " + std::to_string(text) + "|" + std::to_string(caption), type);
    }
    int ShowBlocked(const char* text, const char* caption, unsigned long type) override {
        return Log("Blocked ss " + std::string(text) + "|" + caption, type);
    }

    std::vector<std::string> calls;
    int answer = IDOK;

private:
    int Log(const std::string& call, unsigned long type) {
        calls.push_back(call + "|" + std::to_string(type));
        return answer;
    }
};

class ErrorCommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kernel.BootStrap(&messages)); }
    CGolfKernel kernel;
    RecordingMessages messages;
};

TEST_F(ErrorCommandTest, EachVariantReachesItsSlot) {
    CErrorCommand error;
    messages.answer = IDRETRY;
    EXPECT_EQ(error.Show(24127ul, 24000ul, 4ul), IDRETRY);
    EXPECT_EQ(error.Show("text", 24000ul, 0ul), IDRETRY);
    EXPECT_EQ(error.Show(25000ul, "cap", 1ul), IDRETRY);
    EXPECT_EQ(error.Show("text", "cap", 3ul), IDRETRY);
    EXPECT_EQ(error.ShowBlocked(26000ul, 24000ul, 0ul), IDRETRY);
    EXPECT_EQ(error.ShowBlocked("wait", 24000ul, 0ul), IDRETRY);
    const std::vector<std::string> expected = {
        "Show ii 24127|24000|4", "Show si text|24000|0", "Show is 25000|cap|1",
        "Show ss text|cap|3",    "Blocked ii 26000|24000|0", "Blocked si wait|24000|0",
    };
    EXPECT_EQ(messages.calls, expected);
}

TEST_F(ErrorCommandTest, ReallyDoIsTrueOnlyOnYes) {
    CErrorCommand error;
    messages.answer = IDYES;
    EXPECT_TRUE(error.ReallyDo(24127ul, 24000ul));
    messages.answer = IDNO;
    EXPECT_FALSE(error.ReallyDo(24127ul, "caption"));
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.calls[0], "Show ii 24127|24000|4");
    EXPECT_EQ(messages.calls[1], "Show is 24127|caption|4");
    error.ShowError(1ul, 2ul);
    EXPECT_EQ(messages.calls.back(), "Show ii 1|2|0");
}

// ---- Sounds ----

class SoundCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        CSoundCommand().TurnOn();
        golfsim::ClearSoundLog();
    }
    void TearDown() override {
        CSoundCommand sound;
        sound.TurnOn();
        sound.SetDefaultLatency();
        golfsim::ClearSoundLog();
    }
};

TEST_F(SoundCommandTest, PlayedSoundsAreRecordedWhileTheSoundIsOn) {
    CSoundCommand sound;
    EXPECT_TRUE(sound.Play(ISOUND_BUTTON_CLICK));
    EXPECT_TRUE(sound.Play("crowd", true));
    sound.StartMusic(MusicState(9));
    sound.StopMusic();
    sound.TurnOff();
    EXPECT_FALSE(CSoundCommand::IsOn());
    EXPECT_FALSE(sound.Play(ISOUND_LIST_CLICK));
    EXPECT_FALSE(sound.Play("applause", false));
    sound.TurnOn();
    EXPECT_FALSE(sound.Play(nullptr, false));
    const std::vector<std::string> expected = {"interface 5", "loop crowd", "music 9", "music stop"};
    EXPECT_EQ(golfsim::SoundLog(), expected);

    sound.IncreaseLatency();
    sound.IncreaseLatency();
    EXPECT_EQ(golfsim::SoundLatency(), 2);
    sound.SetDefaultLatency();
    EXPECT_EQ(golfsim::SoundLatency(), 0);
}

}  // namespace

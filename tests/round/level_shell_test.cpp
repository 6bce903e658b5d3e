// The course-level shell and the pairing hole loop over a real game (booted
// kernel, the demo course) on the fixed-step clock, and the pacing of
// pairings over stand-in pairing shells whose holes the test sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/round/LevelTestWorld.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/MessageLog.h"
#include "engine/Animate.h"
#include "engine/CourseManager.h"
#include "engine/Display.h"
#include "engine/CourseEffects.h"
#include "engine/GameCommand.h"
#include "engine/GameManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/LoadStatus.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "hud/CameraShell.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/view/CourseView.h"
#include "hud/InterfaceControlShell.h"
#include "hud/MenuIndicatorShell.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/PeerPackets.h"
#include "round/PlayerControlShell.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/ShellMessages.h"

namespace {

constexpr DWORD kShellFrameMs = 50;

using testsupport::MessageLog;

class LevelWorld : public LevelTestWorld {
protected:
    LevelWorld() : LevelTestWorld(kShellFrameMs) {}
    void Configure() override { settings->GimmieDistance(24); }

    void AddGolfer(const char* name, int pairing) {
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, name, pairing), nullptr);
    }
    void AddFour(int pairing) {
        for (const char* n : {"Moreau", "Hartley", "Lindqvist", "Okafor"}) AddGolfer(n, pairing);
    }
    GameLevelShell* MakeLevel() {
        level = new GameLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        return level;
    }
    void Frame() {
        platform::AdvanceFrame();
        level->Update();
    }

    GameLevelShell* level = nullptr;
};

// The watched pairing's four computer golfers play the round through the
// level's frame: every golfer of the pairing is on screen, the turn passes
// when the previous golfer's turn is over.
TEST_F(LevelWorld, FourComputerGolfersPlayTheRoundThroughTheFrame) {
    AddFour(0);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    ASSERT_EQ(level->GameShells().size(), 1u);
    GameShell* pairing = level->GetGameShell(0);
    ASSERT_NE(pairing, nullptr);
    ASSERT_NE(level->GetCamera(), nullptr);
    ASSERT_NE(level->GetInterface(), nullptr);
    EXPECT_EQ(log->Count(SHELLMSG_GAME_LOADED), 1);
    EXPECT_EQ(log->Count(SHELLMSG_VIEWED_PLAYER), 1);

    bool sawHoleEnd = false;
    int frames = 0;
    int holesAtFirstEnd = 0;
    for (; frames < 400000 && pairing->GetState() != GAMESHELL_ROUND_OVER; ++frames) {
        Frame();
        if (!sawHoleEnd && pairing->GetState() == GAMESHELL_FINISH_HOLE) {
            sawHoleEnd = true;
            holesAtFirstEnd = log->Count(SHELLMSG_HOLE_FINISHED);
            // Ten idle frames, the viewed pairing's pause, then the next state.
            ASSERT_EQ(pairing->GetQueueLength(), 12);
            for (int i = 0; i < 10; ++i) EXPECT_EQ(pairing->GetQueuedAt(i), 0) << i;
            EXPECT_EQ(pairing->GetQueuedAt(10), GAMESHELL_HOLE_END_PAUSE);
            EXPECT_EQ(pairing->GetQueuedAt(11), GAMESHELL_BETWEEN_HOLES);
        }
    }
    ASSERT_EQ(pairing->GetState(), GAMESHELL_ROUND_OVER) << "after " << frames << " frames";
    EXPECT_TRUE(sawHoleEnd);
    EXPECT_EQ(holesAtFirstEnd, 1);
    EXPECT_EQ(log->Count(SHELLMSG_ROUND_STARTED), 1);
    EXPECT_EQ(log->Count(SHELLMSG_HOLE_FINISHED), 2);
    EXPECT_EQ(log->Count(SHELLMSG_ROUND_FINISHED), 1);
    EXPECT_GE(log->Count(SHELLMSG_CAMERA_READY), 1) << "the computer golfers were told the view is ready";
    EXPECT_EQ(pairing->HolesStarted(), 2);
    CGameCommand game;
    ASSERT_TRUE(game.Select(pairing->GetGameId()));
    EXPECT_TRUE(game.IsEndOfRound());
    for (int i = 0; i < 4; ++i) {
        const CPlayer* p = game.GetPlayer(i);
        EXPECT_GE(p->GetStrokesEntry(0) + p->GetStrokesEntry(1), 2u) << i << ": two holes played";
    }
    // The round's end stays up (its card over it): the HUD's queue holds, frame after frame.
    for (int i = 0; i < 2000; ++i) Frame();
    EXPECT_LT(level->GetInterface()->GetQueueLength(), 8) << "after 2000 frames of the round's end";
}

// Two computer golfers play hole 1 through the level: while either putts
// (its ball rolling, until its turn ends) the other waits off the green,
// even once it is the next to play.
TEST_F(LevelWorld, ComputerGolferWaitsOffTheGreenWhileTheOtherPutts) {
    AddGolfer("Hartley", 0);
    AddGolfer("Okafor", 0);
    settings->GimmieDistance(0);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    golfsim::play::EngineGame* engine = CGameManager::GameById(level->GetGameShell(0)->GetGameId());
    ASSERT_NE(engine, nullptr);
    const golfsim::play::Round* round = engine->GetRound();
    int puttFrames = 0;
    bool started = false;
    for (int frame = 0; frame < 60000; ++frame) {
        Frame();
        started |= round->IsHolePlaying();
        if (round->HoleNumber() > 1 || (started && !round->IsHolePlaying())) break;
        int putter = -1;
        for (int i = 0; i < engine->NumGolfers(); ++i)
            if (engine->Golfer(i)->phase == golfsim::play::TurnPhase::InFlight &&
                (round->GetGolfer(i)->lastShot.fromLie & LIE_GREEN))
                putter = i;
        if (putter < 0) continue;
        ++puttFrames;
        int onGreen = 0;
        for (const auto& figure : kernel.CameraManager()->GetScene().golfers)
            if (round->LieAt({figure.at.x, figure.at.y, figure.at.z}) & LIE_GREEN) ++onGreen;
        ASSERT_LE(onGreen, 1) << "frame " << frame << ": a golfer waits on the green while " << putter << " putts";
    }
    EXPECT_GT(puttFrames, 0) << "someone putted";
}

// The camera shell's background is the engine's camera: whichever goes
// first, the shell or the kernel, nothing is freed twice (checked under the
// sanitizers).
TEST(CameraShellOwnership, TheEngineKeepsItsCameraWhicheverGoesFirst) {
    for (bool kernelFirst : {false, true}) {
        SCOPED_TRACE(kernelFirst ? "kernel first" : "shell first");
        CMessageManager messages;
        auto kernel = std::make_unique<CGolfKernel>();
        ASSERT_TRUE(kernel->BootStrap(&messages));
        RECT r{0, 0, 320, 240};
        auto shell = std::make_unique<StaticSwingCameraShell>(r);
        ASSERT_NE(shell->GetCameraCommand().GetCamera(), nullptr);
        if (kernelFirst) {
            kernel.reset();
            shell.reset();
        } else {
            shell.reset();
            kernel.reset();
        }
    }
}

TEST_F(LevelWorld, FinishedHoleIdlesTenFramesThenPausesTheViewedPairing) {
    AddFour(0);
    AddFour(1);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    struct Row {
        int pairing;
        std::vector<int> queue;
    };
    const Row rows[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, GAMESHELL_HOLE_END_PAUSE, GAMESHELL_BETWEEN_HOLES}},
        {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, GAMESHELL_BETWEEN_HOLES}},
    };
    for (const Row& r : rows) {
        GameShell* shell = level->GetGameShell(r.pairing);
        shell->ClearStates();
        shell->GotoState(GAMESHELL_FINISH_HOLE);
        std::vector<int> queue;
        for (int i = 0; i < shell->GetQueueLength(); ++i) queue.push_back(shell->GetQueuedAt(i));
        EXPECT_EQ(queue, r.queue) << "pairing " << r.pairing;
    }
    EXPECT_EQ(log->Count(SHELLMSG_HOLE_FINISHED), 2);
}

TEST_F(LevelWorld, HoleEndPauseIsHeldByACommandAndEndsAfterIt) {
    AddFour(0);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    GameShell* pairing = level->GetGameShell(0);
    pairing->ClearStates();
    pairing->PostState(GAMESHELL_HOLE_END_PAUSE);
    pairing->PostState(GAMESHELL_BETWEEN_HOLES);
    auto step = [&] {
        platform::AdvanceFrame();
        level->UpdateChild(pairing);
    };
    step();
    ASSERT_EQ(pairing->GetState(), GAMESHELL_HOLE_END_PAUSE);
    EXPECT_TRUE(settings->InEndHoleDelay());
    EXPECT_EQ(pairing->PeekState(), GAMESHELL_HOLE_END_PAUSE) << "held at least one frame";

    // A command of the viewed game holds it for 20000 ms.
    app.SendSessionMessage(SHELLMSG_PACKET, reinterpret_cast<intptr_t>(peer::MakeCommand(28203, 0, 0)));
    EXPECT_TRUE(settings->IsEndHoleStopped());
    EXPECT_EQ(pairing->HoleEndPauseLength(), kHoleEndCommandPause);
    for (int i = 0; i < 19000 / static_cast<int>(kShellFrameMs); ++i) step();
    EXPECT_EQ(pairing->GetState(), GAMESHELL_HOLE_END_PAUSE);
    EXPECT_TRUE(settings->InEndHoleDelay());
    for (int i = 0; i < 2000 / static_cast<int>(kShellFrameMs) && pairing->GetState() == GAMESHELL_HOLE_END_PAUSE; ++i) step();
    EXPECT_FALSE(settings->InEndHoleDelay());
    EXPECT_FALSE(settings->IsEndHoleStopped());
    step();
    EXPECT_EQ(pairing->GetState(), GAMESHELL_BETWEEN_HOLES) << "then the state the hole goes on to";
}

// A headless display on the hardware path, current while it lives: the HUD
// fades only there.
class HardwareDisplay {
public:
    HardwareDisplay() : previous(GetDisplay()) {
        platform::ForceHeadless(true);
        SetDisplay(&display);
        ok = display.SetMode(SCREENMODE_800x600, BITDEPTH_32, false, false) == S_OK;
    }
    ~HardwareDisplay() { SetDisplay(previous); }
    HardwareDisplay(const HardwareDisplay&) = delete;
    HardwareDisplay& operator=(const HardwareDisplay&) = delete;

    CDisplay display;
    CDisplay* previous;
    bool ok = false;
};

FadeState MenuFade(GameLevelShell* level) {
    MenuIndicatorShell* menu = level->GetInterface() ? level->GetInterface()->GetMenu() : nullptr;
    if (!menu || menu->GetParts().empty()) return FADE_NONE;
    return menu->GetParts().front().anim->GetFadeState();
}

// The HUD comes up over the finished hole and goes again, the slope grid
// with it, when the pause ends.
TEST_F(LevelWorld, HoleEndPauseFadesTheHudInThenOutWithTheGridOff) {
    HardwareDisplay screen;
    ASSERT_TRUE(screen.ok);
    AddFour(0);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    GameShell* pairing = level->GetGameShell(0);
    level->GetInterface()->FadeOutIndicators(0, true);
    ASSERT_EQ(MenuFade(level), FADE_GONE);
    ASSERT_FALSE(CAnimationCommand().GetGridVisible());
    pairing->ClearStates();
    pairing->PostState(GAMESHELL_HOLE_END_PAUSE);
    pairing->PostState(GAMESHELL_BETWEEN_HOLES);
    auto step = [&] {
        platform::AdvanceFrame();
        level->UpdateChild(pairing);
    };
    step();
    ASSERT_EQ(pairing->GetState(), GAMESHELL_HOLE_END_PAUSE);
    EXPECT_EQ(MenuFade(level), FADE_IN);
    EXPECT_TRUE(CAnimationCommand().GetGridVisible()) << "the HUD's fade-in shows the grid";
    for (int i = 0; i < 100 && settings->InEndHoleDelay(); ++i) step();
    ASSERT_FALSE(settings->InEndHoleDelay());
    EXPECT_EQ(MenuFade(level), FADE_OUT);
    EXPECT_FALSE(CAnimationCommand().GetGridVisible());
}

// While the save-replay dialog is open the pause a command started does not
// run out; it ends in its own time once the dialog is gone.
TEST_F(LevelWorld, HoleEndPauseWaitsWhileAShotIsBeingSaved) {
    AddFour(0);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    GameShell* pairing = level->GetGameShell(0);
    pairing->ClearStates();
    pairing->PostState(GAMESHELL_HOLE_END_PAUSE);
    pairing->PostState(GAMESHELL_BETWEEN_HOLES);
    auto step = [&] {
        platform::AdvanceFrame();
        level->UpdateChild(pairing);
    };
    step();
    app.SendSessionMessage(SHELLMSG_PACKET, reinterpret_cast<intptr_t>(peer::MakeCommand(28203, 0, 0)));
    settings->SetInSaveShot(true);
    const int pauseFrames = static_cast<int>(kHoleEndCommandPause / kShellFrameMs);
    for (int i = 0; i < pauseFrames + 20; ++i) step();
    EXPECT_TRUE(settings->InEndHoleDelay()) << "held past the pause length";
    EXPECT_EQ(pairing->GetState(), GAMESHELL_HOLE_END_PAUSE);
    settings->SetInSaveShot(false);
    for (int i = 0; i < pauseFrames - 20; ++i) step();
    EXPECT_TRUE(settings->InEndHoleDelay()) << "the pause runs from the dialog's close";
    for (int i = 0; i < 40 && settings->InEndHoleDelay(); ++i) step();
    EXPECT_FALSE(settings->InEndHoleDelay());
}

// A pairing may run ahead of its neighbours only when no person plays in it:
// a peer's computer golfer is no person, a peer's human golfer is.
TEST_F(LevelWorld, HasHumanPlayerCountsNoRemoteComputerGolferAsAPerson) {
    struct Case {
        const char* what;
        bool localComputer;
        std::vector<unsigned char> peers;
        bool human;
    } cases[] = {
        {"a computer golfer and a peer's", true, {PLAYERTYPE_REMOTE_COMPUTER}, false},
        {"a computer golfer and a peer's person", true, {PLAYERTYPE_REMOTE_HUMAN}, true},
        {"a computer golfer and both of a peer's", true, {PLAYERTYPE_REMOTE_COMPUTER, PLAYERTYPE_REMOTE_HUMAN}, true},
        {"only peers' golfers", false, {PLAYERTYPE_REMOTE_COMPUTER, PLAYERTYPE_REMOTE_COMPUTER}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->FlushSelectedPlayers();
        if (c.localComputer) AddGolfer("Hartley", 0);
        int n = 0;
        for (unsigned char kind : c.peers) {
            auto* ref = new PlayerReference(kind);
            ASSERT_NE(ref->GetPlayer(), nullptr);
            ref->GetPlayer()->SetName(("Peer" + std::to_string(++n)).c_str());
            ref->GetPlayer()->remoteId = 5;
            ref->GetPlayer()->Pairing(0);
            settings->GetSelectedPlayers()->Add(ref);
        }
        MakeLevel();
        ASSERT_EQ(level->Load(nullptr, false), 0);
        GameShell* pairing = level->GetGameShell(0);
        ASSERT_NE(pairing, nullptr);
        int remote = 0, computer = 0;
        for (size_t i = 0; i < c.peers.size() + (c.localComputer ? 1 : 0); ++i) {
            PlayerControlShell* control = pairing->FindPlayerControl(static_cast<int>(i));
            ASSERT_NE(control, nullptr);
            remote += control->GetControlKind() == 3;
            computer += control->GetControlKind() == 1;
        }
        EXPECT_EQ(remote, static_cast<int>(c.peers.size())) << "a peer's golfer is played by its owner";
        EXPECT_EQ(computer, c.localComputer ? 1 : 0);
        EXPECT_EQ(pairing->HasHumanPlayer(), c.human);
        session->SetLevelShell(nullptr);
        session->RemoveChild(level);
        level = nullptr;
    }
}

TEST_F(LevelWorld, UnwatchedRoundIsRefusedWith150AndPlayedOutByEndRound) {
    AddFour(0);
    AddFour(1);
    settings->WatchGroup(-1);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 150);
    EXPECT_EQ(level->GetCamera(), nullptr);
    EXPECT_EQ(level->GetInterface(), nullptr);
    ASSERT_EQ(level->GameShells().size(), 2u);
    EXPECT_EQ(level->EndRound(), 0);
    for (GameShell* shell : level->GameShells()) {
        EXPECT_GE(shell->FindState(GAMESHELL_ROUND_OVER, false), 0) << shell->GetPairingIndex();
        EXPECT_LE(shell->HolesStarted(), 2) << "never more holes than the round has";
    }
    // One finished hole per hole of the round and pairing, no more.
    EXPECT_EQ(log->Count(SHELLMSG_HOLE_FINISHED), 4);
    // Every golfer played both holes out (holed or picked up).
    for (int i = 0; i < settings->GetSelectedPlayers()->GetSize(); ++i) {
        const CPlayer* p = settings->GetSelectedPlayers()->GetAt(i)->GetPlayer();
        for (int hole = 1; hole <= 2; ++hole) EXPECT_GE(p->GetStrokesEntry(hole - 1), 1u) << p->GetName() << " hole " << hole;
    }
}

TEST_F(LevelWorld, EndRoundEndsOnAGameThatCanNoLongerPlay) {
    AddFour(0);
    settings->WatchGroup(-1);
    settings->LastHoleNumber(18);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 150);
    GameShell* shell = level->GetGameShell(0);
    // The engine's game ended under the pairing: holes neither start nor finish.
    ASSERT_TRUE(shell->Game().EndGame());
    EXPECT_EQ(level->EndRound(), 0);
    EXPECT_GE(shell->FindState(GAMESHELL_ROUND_OVER, false), 0);
    EXPECT_LE(log->Count(SHELLMSG_HOLE_FINISHED), 18);
}

TEST_F(LevelWorld, LoadRefusesWhenTheEngineCannotStartAGame) {
    AddFour(0);
    AddFour(2);  // pairing 1 has no golfers: its game cannot be made
    MakeLevel();
    EXPECT_EQ(level->Load(nullptr, false), 103);
    EXPECT_TRUE(level->GameShells().empty());
    EXPECT_EQ(level->GetChildCount(), 0);
    EXPECT_EQ(level->GetCamera(), nullptr);
}

class CancellingStatus : public LoadStatus {
public:
    bool SetProgress(float) override { return true; }
    void SetRange(float, float) override {}
    bool IsCancelled() override { return cancelled; }
    bool cancelled = false;
};

TEST_F(LevelWorld, LoadCancelledOnTheLoadScreenLeavesNoChildren) {
    AddFour(0);
    MakeLevel();
    CancellingStatus status;
    status.cancelled = true;
    // The engine refuses to start a game whose load was cancelled, or the
    // level finds the cancel after the pairings: 103 either way.
    EXPECT_EQ(level->Load(&status, false), 103);
    EXPECT_EQ(level->GetChildCount(), 0);
    EXPECT_TRUE(level->GameShells().empty());
}

// Best shot and best putt read back from the saved replays of their names.
TEST_F(LevelWorld, BestShotAndPuttComeFromTheirSavedReplays) {
    ASSERT_STREQ(static_cast<const char*>(GetString(26544)), "Best Shot");
    ASSERT_STREQ(static_cast<const char*>(GetString(26545)), "Best Putt");
    const std::filesystem::path old = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("level_best_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Save");
    std::filesystem::current_path(dir);
    struct Row {
        const char* name;
        bool shotFile, puttFile;
        float shot, putt;
        float wantShot, wantPutt;
    };
    const Row rows[] = {
        {"both files", true, true, 280.5f, 31.0f, 280.5f, 31.0f},
        {"no files count as 0", false, false, 0, 0, 0.0f, 0.0f},
        {"only a shot", true, false, 12.0f, 0, 12.0f, 0.0f},
    };
    for (const Row& r : rows) {
        std::filesystem::remove(dir / "Save" / "Best Shot.rpl");
        std::filesystem::remove(dir / "Save" / "Best Putt.rpl");
        CGameSettings file;
        file.SetBestShotVal(r.shot);
        file.SetBestPuttVal(r.putt);
        if (r.shotFile) {
            ASSERT_TRUE(file.SaveToFile("Save\\Best Shot.rpl", true)) << r.name;
        }
        if (r.puttFile) {
            ASSERT_TRUE(file.SaveToFile("Save\\Best Putt.rpl", true)) << r.name;
        }
        if (level) {  // the games of the last row go before their golfers
            session->SetLevelShell(nullptr);
            session->RemoveChild(level);
        }
        settings->FlushSelectedPlayers();
        AddFour(0);
        settings->SetBestShotVal(999.0f);  // a value of an earlier round does not stay
        settings->SetBestPuttVal(999.0f);
        MakeLevel();
        EXPECT_EQ(level->Load(nullptr, false), 0) << r.name;
        EXPECT_FLOAT_EQ(settings->GetBestShotVal(), r.wantShot) << r.name;
        EXPECT_FLOAT_EQ(settings->GetBestPuttVal(), r.wantPutt) << r.name;
    }
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

// ---- pacing over stand-in pairings ----

std::vector<int>* updateOrder = nullptr;

// A pairing with no engine game: its hole, its golfers and its state are set
// by the test; each update is noted.
class PacedPairing : public GameShell {
public:
    PacedPairing(int pairing, int hole, bool human, int current) : GameShell(pairing), hole(hole), human(human) {
        currentState = current;
    }
    int Load(LoadStatus*, bool) override { return 0; }
    bool Update() override {
        if (updateOrder) updateOrder->push_back(pairingIndex);
        return true;
    }
    int PopState() override { return currentState; }  // keeps the state the row gives
    int HoleNumber() override { return hole; }
    bool HasHumanPlayer() override { return human; }
    bool AllComputer() override { return !human; }
    int End() override { return CGolfShell::End(); }
    int hole;
    bool human;
};

struct PairingRow {
    int hole;
    bool human;
    int state;
};

class PacedLevel : public GameLevelShell {
public:
    explicit PacedLevel(std::vector<PairingRow> rows) : rows(std::move(rows)) {}
    GameShell* MakeGameShell(int pairing) override {
        const PairingRow& r = rows[static_cast<size_t>(pairing)];
        return new PacedPairing(pairing, r.hole, r.human, r.state);
    }
    std::vector<PairingRow> rows;
};

class PacingWorld : public LevelWorld {};

TEST_F(PacingWorld, PairingsRunViewedFirstThenNearestOutwardsWithTheirWaits) {
    constexpr int P = GAMESHELL_PLAY_HOLE;
    constexpr int O = GAMESHELL_ROUND_OVER;
    struct Row {
        const char* name;
        int viewed;
        std::vector<PairingRow> pairings;
        std::vector<int> order;
    };
    const std::vector<Row> rows = {
        {"all human: viewed, then before it nearest first, then after it",
         2,
         {{3, true, P}, {3, true, P}, {3, true, P}, {3, true, P}, {3, true, P}},
         {2, 1, 0, 3, 4}},
        {"a computer pairing behind waits unless the one in front is two holes ahead",
         0,
         {{5, true, P}, {4, false, P}, {2, false, P}},
         {0, 2}},
        {"nor once the pairing in front has finished its round",
         0,
         {{9, true, O}, {8, false, P}},
         {}},
        {"a computer pairing in front plays only while not ahead of the one behind",
         2,
         {{4, false, P}, {4, false, P}, {4, true, P}},
         {2, 1, 0}},
        {"... and waits once ahead",
         2,
         {{6, false, P}, {5, false, P}, {4, true, P}},
         {2}},
    };
    for (const Row& r : rows) {
        settings->FlushSelectedPlayers();
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(18);
        for (size_t i = 0; i < r.pairings.size(); ++i) AddGolfer("Moreau", static_cast<int>(i));
        settings->WatchGroup(r.viewed);
        auto* paced = new PacedLevel(r.pairings);
        session->AddChildAndStart(paced);
        ASSERT_EQ(paced->Load(nullptr, false), 0) << r.name;
        paced->SetViewedGame(r.viewed);
        std::vector<int> order;
        updateOrder = &order;
        EXPECT_TRUE(paced->UpdatePairings()) << r.name;
        updateOrder = nullptr;
        EXPECT_EQ(order, r.order) << r.name;
        session->RemoveChild(paced);
    }
}

}  // namespace

namespace {

// A command for golfer 0 of pairing 0 reaches its control: the state the
// command maps to, given what the control already has queued.
TEST_F(LevelWorld, CommandQueuesItsStateInTheGolfersControl) {
    AddFour(0);
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    PlayerControlShell* c = level->GetGameShell(0)->FindPlayerControl(0);
    ASSERT_NE(c, nullptr);
    struct Row {
        int command;
        std::vector<int> before;
        std::vector<int> after;
    };
    const Row rows[] = {
        {28218, {}, {PLAYERCTRL_FINISH_TURN}},
        {28218, {PLAYERCTRL_FINISH_TURN}, {PLAYERCTRL_FINISH_TURN}},
        {28205, {PLAYERCTRL_FINISH_TURN, PLAYERCTRL_SWING},
         {PLAYERCTRL_FINISH_TURN, PLAYERCTRL_SWING, PLAYERCTRL_FINISH_TURN}},
        {28205, {PLAYERCTRL_SWING, PLAYERCTRL_FINISH_TURN}, {PLAYERCTRL_SWING, PLAYERCTRL_FINISH_TURN}},
        {28207, {PLAYERCTRL_BALL_IN_FLIGHT}, {PLAYERCTRL_BALL_IN_FLIGHT}},
        {28207, {PLAYERCTRL_POSTSHOT}, {PLAYERCTRL_POSTSHOT}},
        {28207, {PLAYERCTRL_READY}, {PLAYERCTRL_READY, PLAYERCTRL_TAKE_MULLIGAN}},
        {28208, {PLAYERCTRL_TAKE_GIMMIE}, {PLAYERCTRL_TAKE_GIMMIE, PLAYERCTRL_TAKE_GIMMIE}},
        {28237, {}, {PLAYERCTRL_SHOT_TYPE_FIRST + 2}},
        {28231, {}, {0}},
        {28252, {}, {}},
    };
    for (const Row& r : rows) {
        c->ClearStates();
        for (int s : r.before) c->PostState(s);
        NetworkPacket* packet = peer::MakeCommand(r.command, 0, 0);
        level->HandleCommand(packet);
        delete packet;
        std::vector<int> queue;
        for (int i = 0; i < c->GetQueueLength(); ++i) queue.push_back(c->GetQueuedAt(i));
        EXPECT_EQ(queue, r.after) << "command " << r.command << " after " << r.before.size() << " queued";
    }
}

}  // namespace

// The texts of the question after the last hole of a match.
TEST(ExtendGameTexts, ResultLineAndQuestion) {
    struct Case {
        int score, holesLeft;
        const char* expected;
    } cases[] = {
        {2, 3, "Hartley hole 2 up 3."},
        {1, 1, "Hartley hole 1 up 1."},
        {4, 0, "Hartley hole 4 won."},
        {3, -1, "Hartley hole 3 won."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(static_cast<const char*>(holeloop::MatchResultLine("Hartley", "hole", c.score, c.holesLeft, "up", "won")),
                     c.expected);
    EXPECT_STREQ(static_cast<const char*>(holeloop::ExtendQuestion("Hartley hole 2 up 3.", "Continue")),
                 "Hartley hole 2 up 3.\n\nContinue?");
}

namespace {

// A computer pairing beside the viewed one keeps in step with it hole by
// hole and still plays the round's last hole: every golfer has a score on
// every hole when the viewed pairing's round is over.
TEST_F(LevelWorld, PairingsBesideTheViewedOnePlayTheLastHoleToo) {
    AddGolfer("Moreau", 1);
    AddGolfer("Hartley", 0);
    AddGolfer("Lindqvist", 0);
    settings->WatchGroup(1);
    settings->LastHoleNumber(18);
    // The holes' pauses show and hide the cursor: its count is put back for
    // the tests after this one.
    const int cursorBefore = ShowCursor(FALSE) + 1;
    ShowCursor(TRUE);
    struct CursorBack {
        int count;
        ~CursorBack() {
            for (int now = ShowCursor(FALSE); now > count; now = ShowCursor(FALSE)) {
            }
            for (int now = ShowCursor(TRUE); now < count; now = ShowCursor(TRUE)) {
            }
        }
    } cursorBack{cursorBefore};
    MakeLevel();
    ASSERT_EQ(level->Load(nullptr, false), 0);
    GameShell* watched = level->GetGameShell(1);
    GameShell* beside = level->GetGameShell(0);
    for (int frames = 0; frames < 400000 && watched->GetState() != GAMESHELL_ROUND_OVER; ++frames) Frame();
    ASSERT_EQ(watched->GetState(), GAMESHELL_ROUND_OVER);
    EXPECT_EQ(beside->GetState(), GAMESHELL_ROUND_OVER);
    CGameCommand game;
    ASSERT_TRUE(game.Select(beside->GetGameId()));
    EXPECT_TRUE(game.IsEndOfRound());
    for (int i = 0; i < settings->GetSelectedPlayers()->GetSize(); ++i) {
        const CPlayer* p = settings->GetSelectedPlayers()->GetAt(i)->GetPlayer();
        for (int hole = 1; hole <= 18; ++hole) EXPECT_GE(p->GetStrokesEntry(hole - 1), 1u) << p->GetName() << " hole " << hole;
    }
}

}  // namespace

// A child of the level that ends in its step is removed and deleted; the
// level then forgets it without converting its dead pointer (a sanitizer
// run reads a freed object otherwise).
TEST(LevelChildren, AnEndedChildIsForgottenWithoutTouchingIt) {
    class EndsAtOnce : public CGolfShell {
    public:
        explicit EndsAtOnce(int* deleted) : deleted_(deleted) {}
        ~EndsAtOnce() override { ++*deleted_; }
        bool Update() override {
            PostState(-1);
            return false;
        }

    private:
        int* deleted_;
    };
    GameLevelShell level;
    int deleted = 0;
    auto* child = new EndsAtOnce(&deleted);
    level.AddChildAndStart(child);
    EXPECT_FALSE(level.UpdateChild(child));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(level.GetInterface(), nullptr);
    EXPECT_TRUE(level.GameShells().empty());
}

// The HUD root over a real game (booted kernel, the demo course, a human and
// a computer golfer): its HUD codes, the packets of keys, toolbar commands
// and rotate drags, the queued code of a panel driving the HUD from inside
// its own step, and a picture of the HUD over the course view.
#include "engine/PlayerCommand.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/Course.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GolfCommand.h"
#include "engine/MachineSettings.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "platform/framebuffer.h"
#include "hud/CameraShell.h"
#include "libs/coursestore/CourseFile.h"
#include "hud/DistanceIndicatorShell.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "hud/LieIndicatorShell.h"
#include "hud/MiniScoreShell.h"
#include "hud/NameDisplayShell.h"
#include "hud/RotateBtnShell.h"
#include "hud/ShotSetupIndicatorShell.h"
#include "hud/WindIndicatorShell.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "round/PeerPackets.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/GolfToolBar.h"
#include "shell/ShellMessages.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/ClickScript.h"
#include "engine/GameManager.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/Round.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/Png.h"
#include "tests/support/TestSupport.h"

namespace {

using hudtest::Sent;

// Counts the HUD's child updates.
class UpdateProbe : public CShell {
public:
    bool Update() override {
        ++updates;
        return true;
    }
    int updates = 0;
};

class HudRound : public ::testing::Test, public hudtest::HudGame {
protected:
    void SetUp() override {
        BootGame(SCREENMODE_1024x768);
        AttachHud();
    }
    void TearDown() override { Shut(); }
    bool Key(int key) {
        KeyInput in{WM_KEYDOWN, 0, static_cast<uint32_t>(key)};
        return hud->OnKey(&in);
    }
};

// A turn start fills the name, distance and lie panels from the engine's
// answers; the wind panel refreshes itself every frame.
TEST_F(HudRound, TurnStartShowsTheGolfersShot) {
    hud->GotoState(HUDCODE_TURN_START);
    NameDisplayShell* name = hud->GetName();
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kName), "Robin Tester");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kHole), "Hole 1");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kStrokes), "Strokes 1");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kScore), "E");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kPar).rfind("Par ", 0), 0u) << name->GetPartText(NameDisplayShell::kPar);
    const std::string d = hud->GetDistance()->GetDistanceText();
    EXPECT_NE(d.find("yds"), std::string::npos) << d;
    EXPECT_GT(std::atoi(d.c_str()), 30) << "a tee shot is long";
    EXPECT_FALSE(hud->GetLie()->GetLieText().empty());
    EXPECT_NE(hud->GetLie()->GetLieId(), 0xFFFF);
    Frame();
    EXPECT_NE(hud->GetWind()->GetSpeedText().find("mph"), std::string::npos);
}

// The name and distance panels read the golfer's own hole: another
// pairing starting its hole loads that hole into the shared course (a
// season round's groups), and the HUD still shows the golfer's.
TEST_F(HudRound, PanelsShowTheGolfersHoleWhateverHoleTheCourseLoadedLast) {
    hud->GotoState(HUDCODE_TURN_START);
    NameDisplayShell* name = hud->GetName();
    const std::string par = name->GetPartText(NameDisplayShell::kPar);
    const std::string distance = hud->GetDistance()->GetDistanceText();
    CHole* own = game.GetHole(1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(par, "Par " + std::to_string(static_cast<int>(own->Par())));
    CCourse* course = Golfer(0)->CurrentCourse(nullptr);
    ASSERT_NE(course, nullptr);
    int other = 2;
    while (other <= 18 && game.GetHole(other) && game.GetHole(other)->Par() == own->Par()) ++other;
    ASSERT_LE(other, 18);
    ASSERT_TRUE(course->LoadHole(other));
    hud->GotoState(HUDCODE_TURN_START);
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kHole), "Hole 1");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kPar), par);
    EXPECT_EQ(hud->GetDistance()->GetDistanceText(), distance);
    ASSERT_TRUE(course->LoadHole(1));
}

// The distance of the last shot stays with the golfer who played it: a
// refresh of the same golfer keeps it, the next golfer's turn clears it.
TEST_F(HudRound, ShotDistanceLeavesWithTheGolferWhoPlayedIt) {
    NameDisplayShell* name = hud->GetName();
    CPlayer* other = Golfer(1);
    hud->SelectPlayer(1);
    hud->GotoState(HUDCODE_TURN_START);
    Position ball = *other->GetBallPosition();
    ball.x += 64 * 36.0f;
    other->UpdateBallPosition(&ball);
    hud->GotoState(HUDCODE_BALL_STOPPED);
    const std::string shot = name->GetPartText(NameDisplayShell::kShotDistance);
    EXPECT_NE(shot.find("64"), std::string::npos) << shot;
    hud->GotoState(HUDCODE_SHOT_STARTED);
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kShotDistance), shot);
    hud->SelectPlayer(0);
    hud->GotoState(HUDCODE_TURN_START);
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kName), "Robin Tester");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kShotDistance), "");
    EXPECT_FALSE(name->IsDistancePending());
    Frame();
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kShotDistance), "");
}

// The picture a golfer's record names (a peer's record names any text) is
// read only as a bare name of the players folder; anything else shows the
// generic picture.
TEST_F(HudRound, TheMugShotIsABareNameOfThePlayersFolder) {
    struct Case {
        const char* mugShot;
        std::string shown;
    };
    const Case cases[] = {
        {"face.dds", "data\\players\\face.dds"},
        {"..\\..\\Save\\Settings.def", NameDisplayShell::kGenericPicture},
        {"../../etc/passwd", NameDisplayShell::kGenericPicture},
        {"..", NameDisplayShell::kGenericPicture},
        {"C:face.dds", NameDisplayShell::kGenericPicture},
        {"", NameDisplayShell::kGenericPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mugShot);
        Golfer(0)->SetMugShot(c.mugShot);
        hud->GotoState(HUDCODE_TURN_START);
        EXPECT_EQ(hud->GetName()->GetPictureName(), c.shown);
    }
}

// A standing of two words takes the type of "-1" where it fits the score
// box (on one line, or on two), at 640 x 480 as at 1024 x 768.
class NameStanding : public ::testing::TestWithParam<ScreenModeE>, public hudtest::HudGame {
protected:
    void SetUp() override {
        BootGame(GetParam());
        AttachHud();
    }
    void TearDown() override { Shut(); }
};

TEST_P(NameStanding, TakesTheLargestTypeThatFits) {
    {
        const ScreenModeE mode = GetParam();
        NameDisplayShell* name = hud->GetName();
        name->FitScore("-1");
        const int large = name->GetScoreFontSize();
        for (const char* standing : {"2 pts", "2 Up", "2 won", "Skins 2", "All Square"}) {
            const bool two = name->FitScore(standing);
            const int size = name->GetScoreFontSize();
            // The words as drawn fit the box's width, the lines its height.
            std::string words = standing;
            const size_t space = words.find(' ');
            std::vector<std::string> lines = two ? std::vector<std::string>{words.substr(0, space), words.substr(space + 1)}
                                                 : std::vector<std::string>{words};
            platform::FontSpec font;
            font.height = size;
            for (const std::string& l : lines) {
                int w = 0, h = 0;
                ASSERT_TRUE(platform::MeasureText(l.c_str(), static_cast<int>(l.size()), font, &w, &h));
                EXPECT_LE(w, static_cast<int>(42 * (mode == SCREENMODE_640x480 ? 0.625 : 1.0)) + 1) << standing;
                EXPECT_LE(h * static_cast<int>(lines.size()), static_cast<int>(48 * (mode == SCREENMODE_640x480 ? 0.625 : 1.0)) + 1)
                    << standing;
            }
            if (std::string(standing).size() <= 5) {
                EXPECT_EQ(size, large) << standing << " is drawn smaller than -1";
            }
            EXPECT_GE(size, 7) << standing;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, NameStanding, ::testing::Values(SCREENMODE_1024x768, SCREENMODE_640x480),
                         [](const auto& info) { return info.param == SCREENMODE_640x480 ? "640" : "1024"; });

// A skills competition has no par: the score box gives the skills won.
TEST_F(HudRound, SkillsShowNoParAndTheSkillsWon) {
    settings->TypeOfPlay(TOP_SKILLS);
    hud->GotoState(HUDCODE_TURN_START);
    NameDisplayShell* name = hud->GetName();
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kPar), "-");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kScore), "0\nwon");
    settings->TypeOfPlay(TOP_DEFAULT);
}

// The codes of the table that act on panels and the rotate button; with no
// HUD player a code does nothing.
TEST_F(HudRound, CodesActOnThePanels) {
    hud->GetDistance()->Close();
    hud->GetDistance()->SetClosedByUser(true);
    hud->GotoState(HUDCODE_REOPEN_DISTANCE);
    EXPECT_TRUE(hud->GetDistance()->IsOpen());
    EXPECT_FALSE(hud->GetDistance()->IsClosedByUser());

    hud->GetWind()->Close();
    hud->GotoState(HUDCODE_OPEN_WIND);
    EXPECT_TRUE(hud->GetWind()->IsOpen());

    hud->GotoState(HUDCODE_ROTATE_OFF);
    EXPECT_FALSE(hud->GetRotateButton()->IsEnabled());

    ASSERT_NE(hud->GetMiniScore(), nullptr);
    hud->GotoState(HUDCODE_REFRESH_MINI_SCORE);
    EXPECT_EQ(hud->GetMiniScore()->GetPagesShown(), 1);

    // Hole 19 closes the distance panel at the turn start.
    Golfer(0)->RunningHoleNumber(19);
    hud->GotoState(HUDCODE_TURN_START);
    EXPECT_FALSE(hud->GetDistance()->IsOpen());
    EXPECT_EQ(hud->GetName()->GetPartText(NameDisplayShell::kHole), "Hole --");
    Golfer(0)->RunningHoleNumber(1);
    hud->GotoState(HUDCODE_TURN_START);
    EXPECT_TRUE(hud->GetDistance()->IsOpen());

    InterfaceControlShell idle(camera);
    idle.GotoState(HUDCODE_REFRESH_MINI_SCORE);
    ASSERT_NE(idle.GetMiniScore(), nullptr);
    EXPECT_EQ(idle.GetMiniScore()->GetPagesShown(), 0) << "no player selected";
}

// The stroke that holes the ball shows at once when the ball stops: the
// name panel and the mini score give the hole's strokes and count the hole
// in the score, as the card does once the hole is finished.
TEST_F(HudRound, HoledBallCountsAtOnceOnNameAndMiniScore) {
    CPlayer* p = Golfer(0);
    ASSERT_NE(p->GetCurrentHole(), nullptr);
    const int par = static_cast<int>(p->GetCurrentHole()->Par());
    p->SetStrokesThisHole(par + 1);
    Position ball = *p->GetBallPosition();
    ball.SetAttribute(LIE_IN_HOLE | LIE_GREEN);
    p->UpdateBallPosition(&ball);
    hud->GotoState(HUDCODE_BALL_STOPPED);
    NameDisplayShell* name = hud->GetName();
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kStrokes), "Strokes " + std::to_string(par + 1));
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kScore), "+1");
    ASSERT_NE(hud->GetMiniScore(), nullptr);
    EXPECT_EQ(hud->GetMiniScore()->GetValueText(0), std::to_string(par + 1) + "\t+1");
}

// A ball stopped on the lip of the cup, inches from its centre, is not in:
// the distance panel says how many inches (not "0 ft", which reads as
// holed) and the golfer putts again; the tap-in runs those inches onto the
// centre and drops, and its length shows in inches too (not "0 yds", which
// reads as a stroke that did not move the ball). Then no stroke is taken.
TEST_F(HudRound, ABallOnTheLipShowsItsInchesAndTheTapInDrops) {
    golfsim::play::EngineGame* engine = CGameManager::GameById(0);
    ASSERT_NE(engine, nullptr);
    golfsim::play::Round* round = engine->GetRound();
    const golfsim::play::Vec3 pin = round->Pin(), tee = round->GetGolfer(0)->ball;
    const double toTee = std::hypot(tee.x - pin.x, tee.z - pin.z);
    constexpr double kLip = 2.4;  // inches from the centre: the cup's radius is 2.125
    const golfsim::play::Vec3 lip{pin.x + (tee.x - pin.x) / toTee * kLip, pin.y, pin.z + (tee.z - pin.z) / toTee * kLip};
    ASSERT_TRUE(round->PlaceBall(0, lip));
    ASSERT_TRUE(round->GetGolfer(0)->lie & LIE_GREEN);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(0, 0));
    ASSERT_TRUE(pc.IsNextToPlay());
    pc.StartTurn();
    hud->GotoState(HUDCODE_TURN_START);
    EXPECT_EQ(hud->GetDistance()->GetDistanceText(), "2 in");
    EXPECT_FALSE(pc.IsBallInCup());
    EXPECT_TRUE(pc.IsUsingPutter());

    testsupport::ClickScript script;
    script.Arm({100, -1, 2100});  // a full, straight meter
    ASSERT_TRUE(pc.Swing(nullptr));
    for (int frame = 0; pc.IsBallInFlight(); ++frame) {
        ASSERT_LT(frame, 2000);
        Frame();
    }
    pc.EndTurn();
    pc.SetPostshot();
    hud->GotoState(HUDCODE_BALL_STOPPED);
    EXPECT_TRUE(pc.IsBallInCup());
    const golfsim::play::Golfer* g = round->GetGolfer(0);
    EXPECT_EQ(g->current.strokes, 1);
    EXPECT_LT(std::hypot(g->ball.x - pin.x, g->ball.z - pin.z), 1e-9) << "dropped at the centre";
    NameDisplayShell* name = hud->GetName();
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kShotDistance), "2 in");
    EXPECT_EQ(name->GetPartText(NameDisplayShell::kStrokes), "Strokes 1");
    pc.FinishTurn();
    EXPECT_FALSE(pc.IsNextToPlay());
    EXPECT_FALSE(pc.Swing(nullptr)) << "no stroke after the ball is in";
    EXPECT_EQ(g->current.strokes, 1);
}

// Screens over the game (caddie book, cards) hide the name panel and the
// mini score until the last of them closes; a turn starting meanwhile
// leaves them hidden, and a HUD hidden between holes stays hidden.
TEST_F(HudRound, OverlaysHideNameAndMiniScoreUntilTheLastCloses) {
    CSystemCommand().GetMachineSettings()->ShowMiniScore(true);
    auto faded = [](IndicatorShell* panel) {
        const FadeState f = panel->GetParts().front().anim->GetFadeState();
        return f == FADE_OUT || f == FADE_GONE;
    };
    auto send = [this](int message) {
        MessageInput m{0, message, 0, 0};
        hud->OnMessage(&m);
    };
    IndicatorShell* name = hud->GetName();
    IndicatorShell* mini = hud->GetMiniScore();
    ASSERT_NE(mini, nullptr);
    send(SHELLMSG_INTERFACE_SHOWN);
    EXPECT_FALSE(faded(name));
    send(SHELLMSG_OVERLAY_OPENED);  // the card
    send(SHELLMSG_OVERLAY_OPENED);  // its side-bet summary
    EXPECT_TRUE(faded(name));
    EXPECT_TRUE(faded(mini));
    send(SHELLMSG_INTERFACE_SHOWN);  // a turn starts under the card
    EXPECT_TRUE(faded(name));
    EXPECT_TRUE(faded(mini));
    EXPECT_FALSE(faded(hud->GetDistance())) << "the bottom row is not covered";
    send(SHELLMSG_OVERLAY_CLOSED);
    EXPECT_TRUE(faded(name)) << "one still open";
    send(SHELLMSG_OVERLAY_CLOSED);
    EXPECT_FALSE(faded(name));
    EXPECT_FALSE(faded(mini));
    send(SHELLMSG_INTERFACE_HIDDEN);
    send(SHELLMSG_OVERLAY_OPENED);
    send(SHELLMSG_OVERLAY_CLOSED);
    EXPECT_TRUE(faded(name)) << "hidden between holes";
}

// Toolbar commands become command packets with the HUD's game and player;
// ids outside 28200..28294 send nothing.
TEST_F(HudRound, ToolbarCommandsBecomeCommandPackets) {
    for (int id : {28199, 28200, 28241, 28294, 28295}) hud->GotoState(id);
    EXPECT_TRUE(Key('G'));
    const std::vector<Sent> sent = PacketsOfType(PACKET_COMMAND);
    ASSERT_EQ(sent.size(), 4u);
    const int ids[] = {28200, 28241, 28294, TOOLBAR_GRID};
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].Int(), ids[i]);
        EXPECT_EQ(sent[i].header.GetFlags(), 65u);
        EXPECT_EQ(sent[i].header.GetDataSize(), 4u);
        EXPECT_EQ(sent[i].header.GetGameID(), 0u);
        EXPECT_EQ(sent[i].header.GetPlayerID(), 0u);
    }
    // A toolbar button's click reaches the HUD as its command.
    GolfToolBar* bar = hud->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CurrentToolBar, bar);
    ASSERT_TRUE(bar->AddButton(28205, 0, -1));
    bar->FindButton(28205)->Click();
    ASSERT_EQ(PacketsOfType(PACKET_COMMAND).size(), 5u);
    EXPECT_EQ(PacketsOfType(PACKET_COMMAND).back().Int(), 28205);
}

// The shot setup drives the HUD from inside the HUD's own step (the default
// adjustment of a turn start): the HUD queues that code for the next frame
// instead of running its step again, so the children are updated once and
// the code being handled is not replaced.
TEST_F(HudRound, PanelDrivingTheHudInsideItsStepIsQueued) {
    auto* probe = new UpdateProbe;
    hud->AddChildAndStart(probe);
    hud->ClearStates();
    hud->GotoState(HUDCODE_TURN_START);
    EXPECT_EQ(probe->updates, 1) << "children updated once";
    EXPECT_EQ(hud->GetState(), HUDCODE_TURN_START);
    ASSERT_GE(hud->GetQueueLength(), 1);
    EXPECT_EQ(hud->GetQueuedAt(0), HUDCODE_SHOT_TYPE_CHANGED);
    // Outside the HUD's step the panel runs the HUD at once.
    hud->ClearStates();
    hud->GetShotSetup()->SetAdjustment(0.3f);
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(hud->GetQueueLength(), 0);
}

// Shot-type keys step the type; the code sets the engine's shot type and
// sends the club packet.
TEST_F(HudRound, ShotTypeKeysStepTheTypeAndSendTheClub) {
    hud->GetShotSetup()->SetShotType(1);
    hud->ClearStates();
    EXPECT_TRUE(Key(219));  // '['
    ASSERT_EQ(hud->GetQueueLength(), 1);
    EXPECT_EQ(hud->GetQueuedAt(0), 25002);
    Frame();
    EXPECT_EQ(hud->GetShotSetup()->GetShotType(), 2);
    EXPECT_EQ(Golfer(0)->GetShotType(), 2);
    const std::vector<Sent> input = PacketsOfType(PACKET_PLAYER_INPUT);
    ASSERT_FALSE(input.empty());
    EXPECT_EQ(input.back().header.GetSubType(), PKTSUB_CHANGE_CLUB);
    EXPECT_EQ(input.back().Int(), Golfer(0)->GetLastClub());
    EXPECT_EQ(input.back().header.GetFlags(), 0u);
}

TEST(ShotTypes, TablesAndKeySteps) {
    struct Row {
        int engine, hud;
    };
    for (Row r : {Row{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 3}, {8, 7}, {9, 7}, {10, 0}, {-1, 0}})
        EXPECT_EQ(InterfaceControlShell::EngineToShotType(r.engine), r.hud) << r.engine;
    for (Row r : {Row{0, 0}, {1, 1}, {6, 6}, {9, 7}, {0, 8}, {0, -1}})
        EXPECT_EQ(InterfaceControlShell::ShotTypeToEngine(r.hud), r.engine) << r.hud;

    HumanPlayer plain;
    EXPECT_EQ(InterfaceControlShell::NextShotType(&plain, false, 25001), 25000);
    EXPECT_EQ(InterfaceControlShell::NextShotType(&plain, true, 25006), 25007) << "out of range: unused";
    plain.SetAbilityLevel(ABILITY_MASTER);
    EXPECT_EQ(InterfaceControlShell::NextShotType(&plain, false, 25001), 24999) << "a master never gets type 0";
    CareerPlayer career;
    EXPECT_EQ(InterfaceControlShell::NextShotType(&career, true, 25001), 25003) << "no high spin yet";
    EXPECT_EQ(InterfaceControlShell::NextShotType(&career, true, 25003), 25006) << "no punch, no flop";
    career.HasFlopShot(true);
    EXPECT_EQ(InterfaceControlShell::NextShotType(&career, true, 25003), 25005);
    EXPECT_EQ(InterfaceControlShell::NextShotType(&career, false, 25001), 24999) << "no power tee";
}

// Left and Right aim the human golfer by packet; a computer golfer's aim
// keys are swallowed without one.
TEST_F(HudRound, AimKeysSendAimPacketsForTheHumanOnly) {
    Golfer(0)->AimAngle(1.0f, 0);
    hud->GetRotateButton()->SetEnabled(true);
    EXPECT_TRUE(Key(VK_LEFT));
    EXPECT_TRUE(Key(VK_RIGHT));
    std::vector<Sent> input = PacketsOfType(PACKET_PLAYER_INPUT);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].header.GetSubType(), peer::kSubAimAlt);
    EXPECT_FLOAT_EQ(input[0].Float(), static_cast<float>(1.0 - 0.5 * std::numbers::pi / 180));
    EXPECT_EQ(input[1].header.GetSubType(), peer::kSubAim);
    EXPECT_FLOAT_EQ(input[1].Float(), static_cast<float>(1.0 + 0.5 * std::numbers::pi / 180));

    hud->SelectPlayer(1);
    hud->GetRotateButton()->SetEnabled(true);
    EXPECT_TRUE(Key(VK_LEFT));
    EXPECT_EQ(PacketsOfType(PACKET_PLAYER_INPUT).size(), 2u);
    hud->GetRotateButton()->SetEnabled(false);
    EXPECT_FALSE(Key(VK_LEFT)) << "blocked: passed on";
}

// While it is the person's shot, the aim keys still act after the golfer
// stepped back from the ball (the button went off); not under a card.
TEST_F(HudRound, AimKeysActAfterTheGolferStepsBack) {
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(0, 0));
    pc.StartTurn();
    ASSERT_TRUE(pc.AtBallPosition());
    hud->GotoState(HUDCODE_ROTATE_OFF);
    EXPECT_TRUE(Key(VK_LEFT));
    EXPECT_EQ(PacketsOfType(PACKET_PLAYER_INPUT).size(), 1u);
    MessageInput opened{0, SHELLMSG_OVERLAY_OPENED, 0, 0};
    hud->OnMessage(&opened);
    EXPECT_FALSE(Key(VK_LEFT)) << "a card covers the game: passed on";
    EXPECT_EQ(PacketsOfType(PACKET_PLAYER_INPUT).size(), 1u);
}

// A rotate drag turns the aim locally while the button is held and sends
// one aim packet on release, its subtype by the angle's sign.
TEST_F(HudRound, RotateDragAimsLocallyAndSendsOnePacketOnRelease) {
    // The golfer is at its ball for its shot, so the HUD keeps the button on.
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(0, 0));
    pc.StartTurn();
    ASSERT_TRUE(pc.AtBallPosition());
    RotateBtnShell* rotate = hud->GetRotateButton();
    rotate->SetEnabled(true);
    Golfer(0)->AimAngle(0.25f, 0);
    MouseInput in{};
    in.message = WM_LBUTTONDOWN;
    in.flags = MK_LBUTTON;
    in.point = POINT{300, 400};
    ASSERT_TRUE(rotate->OnMouse(&in));
    SetCursorPos(900, 400);  // 600 pixels right of the press: a half turn
    in.message = WM_MOUSEMOVE;
    rotate->OnMouse(&in);
    EXPECT_NEAR(Golfer(0)->AimAngle(), 0.25 - std::numbers::pi, 1e-5);
    POINT now{0, 0};
    GetCursorPos(&now);
    EXPECT_EQ(now.x, 300) << "the cursor stays at the press";
    EXPECT_TRUE(PacketsOfType(PACKET_PLAYER_INPUT).empty()) << "nothing sent while dragging";
    in.flags = 0;
    rotate->OnMouse(&in);
    const std::vector<Sent> input = PacketsOfType(PACKET_PLAYER_INPUT);
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].header.GetSubType(), peer::kSubAimAlt) << "negative angle";
    EXPECT_NEAR(input[0].Float(), 0.25 - std::numbers::pi, 1e-5);
}

// The HUD over the course view at 1024 x 768: the panels sit where the
// layout puts them and draw over the view. The picture is kept in
// VO_KEEP_SCREENSHOTS when set.
TEST_F(HudRound, PictureOfTheHudOverTheCourseView) {
    hud->GotoState(HUDCODE_TURN_START);
    for (int i = 0; i < 5; ++i) Frame();
    Picture("hud_1024x768");
    platform::FrameBuffer& fb = display.GetFrameBuffer();
    // The name panel's light background at its default point.
    const uint32_t c = fb.GetPixel(677 + 5, 3 + 100);
    EXPECT_GT((c >> 16) & 0xFF, 0xA0u) << std::hex << c;
    // The distance panel at the bottom.
    const uint32_t d = fb.GetPixel(569 + 3, 729 + 35);
    EXPECT_GT((d >> 8) & 0xFF, 0xA0u) << std::hex << d;
}

}  // namespace

namespace {

// Practice on a practice area, started there or reached from a hole (the
// practice menu): the distance panel measures to the area's own pin and the
// lie panel names the area's ground, as on a hole of the course (the
// chipping green read "374 yds", from the second hole's pin).
TEST(HudPractice, PracticeAreasShowTheirOwnDistanceAndLie) {
    const struct {
        int area;
        bool fromHole;  // reached from hole 1
        const char* unit;
        const char* lie;
    } cases[] = {{20, false, "yds", "Fairway"}, {20, true, "yds", "Fairway"},
                 {21, false, "ft", "Green"},    {21, true, "ft", "Green"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.area) + (c.fromHole ? " from hole 1" : ""));
        hudtest::HudGame g;
        g.BootCourse(SCREENMODE_1024x768);
        g.settings->GameType(PLAYGOLF_PRACTICE);
        g.settings->PracticeHole(c.fromHole ? 0 : c.area);
        g.AddHuman("Robin Tester");
        g.StartRound();
        if (c.fromHole) {
            ASSERT_EQ(g.game.GetHoleNumber(), 1);
            g.game.SetHoleNumber(c.area - 1, true);
            ASSERT_EQ(g.game.StartHole(), 1);
        }
        ASSERT_EQ(g.game.GetHoleNumber(), c.area);
        g.AttachHud();
        PlayerCommand pc;
        ASSERT_TRUE(pc.Select(0, 0));
        pc.StartTurn();
        g.hud->GotoState(HUDCODE_TURN_START);
        // The area's own spot and pin, in inches.
        CCourse* course = g.Golfer(0)->CurrentCourse(nullptr);
        ASSERT_NE(course, nullptr);
        const coursestore::HoleDef* def = course->Hole(c.area)->Def();
        ASSERT_NE(def, nullptr);
        const double apart = std::hypot(def->tees[0].x - def->pins[0].x, def->tees[0].z - def->pins[0].z);
        const double shown = apart / (std::string(c.unit) == "yds" ? 36.0 : 12.0);
        const std::string d = g.hud->GetDistance()->GetDistanceText();
        EXPECT_NE(d.find(c.unit), std::string::npos) << d;
        EXPECT_NEAR(std::atoi(d.c_str()), shown, 1.5) << d;
        EXPECT_EQ(g.hud->GetLie()->GetLieText(), c.lie);
        g.Shut();
    }
}

}  // namespace

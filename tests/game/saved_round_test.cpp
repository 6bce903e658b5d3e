// A saved game keeps the round as it stood: the finished holes, each ball
// where it lay, the strokes so far and whose turn it is; a loaded game goes
// on from there. Files of the older version resume from the tee; a damaged
// round is refused with the whole file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Course.h"
#include "engine/GameCommand.h"
#include "engine/GameManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/SavedRound.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

using golfsim::play::EngineGame;
using golfsim::play::SavedGolfer;
using golfsim::play::SavedRound;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// What a golfer's hole looks like from outside the engine.
struct Seen {
    double x = 0, z = 0;
    int strokes = 0;
    int putts = 0;
    unsigned hole1 = 0;  // strokes entered for hole 1
    int total = 0;
};

class SavedRoundWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 3);
        ASSERT_NE(settings, nullptr);
        settings->WatchGroup(-1);  // played unseen, a turn at a time
        testsupport::LoadDemoCourse(kernel, settings);
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    void AddGolfers() {
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 0), nullptr);
    }

    EngineGame* NewGame(int* id) {
        CGameCommand game;
        *id = game.Create(0);
        EXPECT_GE(*id, 0);
        EXPECT_EQ(1, game.StartGame(nullptr));
        return CGameManager::GameById(*id);
    }

    // The golfer whose go it is plays its whole turn.
    static bool PlayOneTurn(EngineGame* g) {
        const int next = g->GetRound()->NextToPlay();
        return next >= 0 && g->PlayUnseenTurn(next);
    }

    // A new game of the golfers with hole 1 played out and `shots` turns of
    // hole 2 played.
    void PlayIntoHoleTwo(int shots, EngineGame** out, int* id) {
        AddGolfers();
        EngineGame* g = NewGame(id);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->StartHole());
        for (int guard = 0; !g->GetRound()->IsHoleOver() && guard < 40; ++guard) ASSERT_TRUE(PlayOneTurn(g));
        ASSERT_TRUE(g->FinishHole());
        ASSERT_TRUE(g->StartHole());
        for (int n = 0; n < shots; ++n) ASSERT_TRUE(PlayOneTurn(g));
        ASSERT_EQ(2, g->HoleNumber());
        *out = g;
    }

    std::vector<Seen> Look(EngineGame* g) {
        std::vector<Seen> out;
        for (int i = 0; i < g->NumGolfers(); ++i) {
            const golfsim::play::Golfer* rg = g->GetRound()->GetGolfer(i);
            const CPlayer* p = g->Golfer(i)->player;
            out.push_back({rg->ball.x, rg->ball.z, p->GetStrokesThisHole(), p->GetPuttsThisHole(),
                           p->GetStrokesEntry(0), p->TotalScore()});
        }
        return out;
    }

    std::string Path(const std::string& name) const { return dir.File(name); }

    testing_support::TempDir dir;
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

// Hole 1 played out, three shots of hole 2, then the game saved; a new
// engine game of the loaded file is on hole 2 with each ball where it lay,
// the pin where it stood (the restarted program drew other pins), the
// strokes kept, the same golfer to play, and plays the round out.
TEST_F(SavedRoundWorld, ALoadedGameGoesOnMidHoleWhereItWasSaved) {
    settings->PinPlacementIndex(2, 2);
    int id = -1;
    EngineGame* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayIntoHoleTwo(3, &g, &id));
    const std::vector<Seen> before = Look(g);
    const auto pinBefore = g->GetRound()->Pin();
    const CHole* holeBefore = g->Golfer(0)->player->GetCurrentHole();
    ASSERT_NE(holeBefore, nullptr);
    ASSERT_NE(holeBefore->PinPosition(), nullptr);
    EXPECT_NEAR(pinBefore.x, holeBefore->PinPosition()->x, 1e-3) << "the course's flag is the round's pin";
    EXPECT_NEAR(pinBefore.z, holeBefore->PinPosition()->z, 1e-3);
    const int nextBefore = g->GetRound()->NextToPlay();
    g->Golfer(0)->player->SetMulligansLeft(0);    // both taken
    g->Golfer(1)->player->SetMulligansLeft(255);  // no limit
    const std::string file = Path("Round.kvs");
    ASSERT_TRUE(settings->SaveToFile(file.c_str(), true));
    ASSERT_TRUE(g->EndGame());

    // The program restarted: the golfers again, other pins, the file loaded.
    settings->FlushSelectedPlayers();
    AddGolfers();
    settings->PinPlacementIndex(2, 0);
    ASSERT_TRUE(settings->LoadFromFile(file.c_str(), true));
    ASSERT_FALSE(settings->HeldRound().empty());
    EngineGame* resumed = NewGame(&id);
    ASSERT_NE(resumed, nullptr);
    for (int i = 0; i < resumed->NumGolfers(); ++i) resumed->Golfer(i)->player->SetMulligansLeft(2);  // the game's allowance
    CGameCommand game(id);
    ASSERT_EQ(1, game.ResumeHole());
    EXPECT_EQ(2, game.GetHoleNumber());
    EXPECT_EQ(0, resumed->Golfer(0)->player->GetMulligansLeft()) << "the mulligans taken stay taken";
    EXPECT_EQ(255, resumed->Golfer(1)->player->GetMulligansLeft());
    EXPECT_EQ(nextBefore, resumed->GetRound()->NextToPlay()) << "the same golfer's turn";
    // The distance the HUD shows is measured to the course's flag: the pin
    // the hole was played to.
    const auto pinAfter = resumed->GetRound()->Pin();
    EXPECT_NEAR(pinBefore.x, pinAfter.x, 1e-6);
    EXPECT_NEAR(pinBefore.z, pinAfter.z, 1e-6);
    const CHole* holeAfter = resumed->Golfer(0)->player->GetCurrentHole();
    ASSERT_NE(holeAfter, nullptr);
    ASSERT_NE(holeAfter->PinPosition(), nullptr);
    EXPECT_NEAR(pinBefore.x, holeAfter->PinPosition()->x, 1e-3);
    EXPECT_NEAR(pinBefore.z, holeAfter->PinPosition()->z, 1e-3);
    const std::vector<Seen> after = Look(resumed);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(before[i].x, after[i].x, 1e-6);
        EXPECT_NEAR(before[i].z, after[i].z, 1e-6);
        EXPECT_EQ(before[i].strokes, after[i].strokes);
        EXPECT_EQ(before[i].putts, after[i].putts);
        EXPECT_EQ(before[i].hole1, after[i].hole1) << "hole 1 is on the card";
        EXPECT_GT(after[i].hole1, 0u);
        EXPECT_EQ(before[i].total, after[i].total);
        const CPlayer* p = resumed->Golfer(static_cast<int>(i))->player;
        EXPECT_NEAR(before[i].x, p->GetBallPosition()->x, 1e-3) << "the golfer's ball is shown there";
    }
    // The round goes on to its end: holes 2 and 3 are added to hole 1.
    for (int guard = 0; !game.IsEndOfRound() && guard < 100; ++guard) {
        if (!resumed->GetRound()->IsHolePlaying()) {
            ASSERT_TRUE(resumed->StartHole());
            continue;
        }
        if (resumed->GetRound()->IsHoleOver()) {
            ASSERT_TRUE(resumed->FinishHole());
            continue;
        }
        ASSERT_TRUE(PlayOneTurn(resumed));
    }
    ASSERT_TRUE(game.IsEndOfRound());
    for (int i = 0; i < resumed->NumGolfers(); ++i) {
        EXPECT_EQ(3u, resumed->GetRound()->GetGolfer(i)->holes.size());
        EXPECT_EQ(before[static_cast<size_t>(i)].hole1, resumed->Golfer(i)->player->GetStrokesEntry(0));
    }
}

// A round saved on its last hole goes on there; the settings saved again
// before any game is made (the program started anew, the file loaded) keep
// the round they hold.
TEST_F(SavedRoundWorld, ARoundSavedOnItsLastHoleGoesOnThere) {
    settings->LastHoleNumber(2);
    int id = -1;
    EngineGame* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayIntoHoleTwo(1, &g, &id));
    const std::string file = Path("Last.kvs");
    ASSERT_TRUE(settings->SaveToFile(file.c_str(), true));
    ASSERT_TRUE(g->EndGame());

    CGameManager::OfKernel()->Clear();
    settings->FlushSelectedPlayers();
    AddGolfers();
    ASSERT_TRUE(settings->LoadFromFile(file.c_str(), true));
    ASSERT_FALSE(settings->HeldRound().empty());
    const std::string again = Path("Again.kvs");
    ASSERT_TRUE(settings->SaveToFile(again.c_str(), true));
    CGameSettings reread;
    ASSERT_TRUE(reread.LoadFromFile(again.c_str(), true));
    EXPECT_EQ(settings->HeldRound(), reread.HeldRound()) << "no round running: the held one is saved";

    EngineGame* resumed = NewGame(&id);
    ASSERT_NE(resumed, nullptr);
    CGameCommand game(id);
    ASSERT_EQ(1, game.ResumeHole());
    EXPECT_EQ(2, game.GetHoleNumber());
    int strokes = 0;
    for (int i = 0; i < resumed->NumGolfers(); ++i) strokes += resumed->GetRound()->GetGolfer(i)->current.strokes;
    EXPECT_EQ(1, strokes) << "the hole goes on with the one shot played";
    resumed->EndGame();
}

// A file without a round (version 1, or saved with no game running) and a
// round of other golfers start the hole from the tee; a damaged round
// refuses the file and leaves the settings as they were.
TEST_F(SavedRoundWorld, OlderFilesResumeFromTheTeeAndDamagedRoundsAreRefused) {
    AddGolfers();
    int id = -1;
    EngineGame* g = NewGame(&id);
    ASSERT_TRUE(g->StartHole());
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(PlayOneTurn(g));
    const std::string withRound = Path("with.kvs");
    ASSERT_TRUE(settings->SaveToFile(withRound.c_str(), true));
    ASSERT_TRUE(g->EndGame());
    const std::string bytes = ReadAll(withRound);

    // Version 1: the header's version, no round section.
    CGameSettings plain;
    plain.LoadDefaultSettings();
    const std::string old = Path("old.kvs");
    ASSERT_TRUE(plain.SaveToFile(old.c_str(), true));
    std::string oldBytes = ReadAll(old);
    ASSERT_EQ(2, oldBytes[4]) << "files are written in version 2";
    oldBytes[4] = 1;
    ASSERT_TRUE(WriteAll(old, oldBytes));

    // The same round for golfers of other names.
    CGameSettings others;
    ASSERT_TRUE(others.LoadFromFile(withRound.c_str(), true));
    std::vector<SavedRound> rounds;
    ASSERT_TRUE(golfsim::play::DecodeRounds(others.HeldRound().data(), others.HeldRound().size(), &rounds));
    for (SavedGolfer& sg : rounds[0].golfers) sg.name += "x";
    others.HoldRound(golfsim::play::EncodeRounds(rounds));
    const std::string renamed = Path("renamed.kvs");
    ASSERT_TRUE(others.SaveToFile(renamed.c_str(), true));

    for (const std::string& file : {old, renamed}) {
        SCOPED_TRACE(file);
        settings->FlushSelectedPlayers();
        AddGolfers();
        ASSERT_TRUE(settings->LoadFromFile(file.c_str(), true));
        EngineGame* resumed = NewGame(&id);
        CGameCommand game(id);
        ASSERT_EQ(1, game.ResumeHole());
        EXPECT_EQ(1, game.GetHoleNumber());
        for (int i = 0; i < resumed->NumGolfers(); ++i) {
            EXPECT_EQ(0, resumed->GetRound()->GetGolfer(i)->current.strokes) << "from the tee";
            EXPECT_TRUE(resumed->GetRound()->GetGolfer(i)->lie & LIE_ON_TEE);
        }
        resumed->EndGame();
    }

    // Every cut of the file with a round is refused, and so is a round
    // whose record is damaged.
    CGameSettings target;
    target.TourName("untouched");
    const std::string bad = Path("bad.kvs");
    for (size_t len = 0; len < bytes.size(); ++len) {
        ASSERT_TRUE(WriteAll(bad, bytes.substr(0, len)));
        ASSERT_FALSE(target.LoadFromFile(bad.c_str(), true)) << "length " << len;
    }
    const size_t hole = bytes.find("HOLE");
    ASSERT_NE(hole, std::string::npos);
    const size_t record = hole + 8;  // tag and length
    for (size_t at : {record, record + 1, record + 6}) {
        std::string b = bytes;
        b[at] = static_cast<char>(0x7F);
        ASSERT_TRUE(WriteAll(bad, b));
        EXPECT_FALSE(target.LoadFromFile(bad.c_str(), true)) << "byte " << at - record << " of the round";
    }
    // A pin placement the courses do not have refuses the file too.
    const size_t pins = bytes.find("PINS");
    ASSERT_NE(pins, std::string::npos);
    {
        std::string b = bytes;
        b[pins + 8] = static_cast<char>(CGameSettings::kPinPlacements);
        ASSERT_TRUE(WriteAll(bad, b));
        EXPECT_FALSE(target.LoadFromFile(bad.c_str(), true)) << "a pin placement out of range";
    }
    EXPECT_STREQ("untouched", target.TourName());
    EXPECT_TRUE(target.HeldRound().empty());
}

// Loading a saved game for play brings its golfers into the game in the
// saved order and pairing, the others back among the offered golfers; a
// golfer who is not here leaves the choice as it was.
TEST_F(SavedRoundWorld, ALoadedGameBringsItsGolfersWhenTheyAreHere) {
    AddGolfers();
    int id = -1;
    EngineGame* g = NewGame(&id);
    ASSERT_TRUE(g->StartHole());
    ASSERT_TRUE(PlayOneTurn(g));
    const std::string file = Path("Field.kvs");
    ASSERT_TRUE(settings->SaveToFile(file.c_str(), true));
    ASSERT_TRUE(g->EndGame());

    auto names = [](CGameSettings::PlayerArray* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetSize(); ++i) out.push_back(list->GetAt(i)->GetPlayer()->GetName());
        return out;
    };
    auto offer = [&](const char* name, int pairing) {
        auto* ref = new PlayerReference();
        ASSERT_TRUE(ref->LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/" + name + ".plr").c_str()));
        ref->GetPlayer()->Pairing(pairing);
        settings->GetAvailablePlayers()->Add(ref);
    };
    // Another field chosen now: Okafor in the game, the saved golfers offered.
    settings->FlushSelectedPlayers();
    settings->FlushAvailablePlayers();
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Okafor", 3), nullptr);
    offer("Hartley", 2);
    offer("Moreau", 2);
    ASSERT_TRUE(settings->LoadFromFile(file.c_str(), true));
    EXPECT_EQ((std::vector<std::string>{"Moreau", "Hartley"}), names(settings->GetSelectedPlayers()));
    EXPECT_EQ((std::vector<std::string>{"Okafor"}), names(settings->GetAvailablePlayers()));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(0, settings->GetSelectedPlayers()->GetAt(i)->GetPlayer()->Pairing(-1));
    EngineGame* resumed = NewGame(&id);
    ASSERT_EQ(1, CGameCommand(id).ResumeHole());
    int strokes = 0;
    for (int i = 0; i < resumed->NumGolfers(); ++i) strokes += resumed->GetRound()->GetGolfer(i)->current.strokes;
    EXPECT_EQ(1, strokes) << "the hole goes on with the one shot played";
    resumed->EndGame();

    // Moreau is not here: the game keeps the golfers chosen.
    settings->FlushSelectedPlayers();
    settings->FlushAvailablePlayers();
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 0), nullptr);
    offer("Okafor", 0);
    ASSERT_TRUE(settings->LoadFromFile(file.c_str(), true));
    EXPECT_EQ((std::vector<std::string>{"Hartley"}), names(settings->GetSelectedPlayers()));
    EXPECT_EQ((std::vector<std::string>{"Okafor"}), names(settings->GetAvailablePlayers()));
    settings->FlushAvailablePlayers();
}

// Every field of the round record reads back as written, at the ends of
// its range: the skins carried and the hole added, who plays again (the
// first golfer, the last, nobody), the hole (the first, the last), the
// extra holes and the mulligans left (none, some, no limit, not kept).
TEST(SavedRoundRecord, EveryFieldReadsBackAtTheEndsOfItsRange) {
    SavedRound base;
    base.hole = 1;
    base.order = {0, 1, 2};
    for (const char* name : {"Ann", "Bo", "Cy"}) {
        SavedGolfer g;
        g.name = name;
        g.current.hole = 1;
        base.golfers.push_back(g);
    }
    struct Case {
        const char* name;
        std::function<void(SavedRound&)> edit;
    };
    const std::vector<Case> cases = {
        {"as it is", [](SavedRound&) {}},
        {"the game extended by a hole", [](SavedRound& r) { r.extended = true; }},
        {"the last hole carried", [](SavedRound& r) { r.lastCarry = true; }},
        {"both", [](SavedRound& r) { r.extended = r.lastCarry = true; }},
        {"skins carried", [](SavedRound& r) { r.carried = 3; }},
        {"the most skins carried", [](SavedRound& r) { r.carried = 100000; }},
        {"an extra hole", [](SavedRound& r) { r.extraHoles = 1; }},
        {"the most extra holes", [](SavedRound& r) { r.extraHoles = golfsim::play::kMaxSavedHoleNumber; }},
        {"the first golfer plays again", [](SavedRound& r) { r.playsAgain = 0; }},
        {"the last golfer plays again", [](SavedRound& r) { r.playsAgain = 2; }},
        {"the last hole", [](SavedRound& r) { r.hole = golfsim::play::kMaxSavedHoleNumber; }},
        {"between holes", [](SavedRound& r) { r.holePlaying = false; }},
        {"the round over", [](SavedRound& r) { r.holePlaying = false, r.endOfRound = true; }},
        {"the last pairing", [](SavedRound& r) { r.pairing = static_cast<int>(golfsim::play::kMaxSavedRounds) - 1; }},
        {"mulligans none, some, no limit",
         [](SavedRound& r) { r.golfers[0].mulligansLeft = 0, r.golfers[1].mulligansLeft = 1, r.golfers[2].mulligansLeft = 255; }},
        {"mulligans not kept and none", [](SavedRound& r) { r.golfers[0].mulligansLeft = -1, r.golfers[2].mulligansLeft = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedRound s = base;
        s.holePlaying = true;
        c.edit(s);
        const std::vector<uint8_t> bytes = golfsim::play::EncodeRounds({s});
        std::vector<SavedRound> back;
        ASSERT_TRUE(golfsim::play::DecodeRounds(bytes.data(), bytes.size(), &back));
        ASSERT_EQ(1u, back.size());
        const SavedRound& b = back[0];
        EXPECT_EQ(b.pairing, s.pairing);
        EXPECT_EQ(b.hole, s.hole);
        EXPECT_EQ(b.holePlaying, s.holePlaying);
        EXPECT_EQ(b.endOfRound, s.endOfRound);
        EXPECT_EQ(b.extended, s.extended);
        EXPECT_EQ(b.lastCarry, s.lastCarry);
        EXPECT_EQ(b.carried, s.carried);
        EXPECT_EQ(b.extraHoles, s.extraHoles);
        EXPECT_EQ(b.playsAgain, s.playsAgain);
        ASSERT_EQ(b.golfers.size(), s.golfers.size());
        for (size_t i = 0; i < s.golfers.size(); ++i) EXPECT_EQ(b.golfers[i].mulligansLeft, s.golfers[i].mulligansLeft) << i;
    }
}

// The round record refuses what cannot be a round and keeps what it read.
TEST(SavedRoundRecord, DamagedRecordsAreRefusedAndSoundOnesReadBackEqual) {
    SavedRound s;
    s.pairing = 1;
    s.hole = 4;
    s.holePlaying = true;
    s.playsAgain = -1;
    s.order = {1, 0};
    s.designated = {-1};
    s.skins = {2, 0};
    for (const char* name : {"Ann", "Bo"}) {
        SavedGolfer g;
        g.name = name;
        g.ball = {100.5, 2.25, -3000};
        g.lie = 0x2;
        g.current.hole = 4;
        g.current.par = 4;
        g.current.strokes = 2;
        g.current.putts = 1;
        g.current.penalties = 1;
        golfsim::play::HoleScore done;
        done.hole = 3;
        done.par = 3;
        done.strokes = 4;
        done.putts = 2;
        done.holed = true;
        done.greenInRegulation = true;
        done.fromSand = true;
        done.driveInches = 0;
        g.holes.push_back(done);
        // Every other flag on the hole before.
        done.hole = 2;
        done.holed = done.greenInRegulation = done.fromSand = false;
        done.pickedUp = done.fairwayHit = done.chipIn = true;
        g.holes.push_back(done);
        g.shots = 6;
        s.golfers.push_back(g);
    }
    const std::vector<uint8_t> good = golfsim::play::EncodeRounds({s});
    std::vector<SavedRound> back;
    ASSERT_TRUE(golfsim::play::DecodeRounds(good.data(), good.size(), &back));
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(s.order, back[0].order);
    EXPECT_EQ(s.skins, back[0].skins);
    ASSERT_EQ(2u, back[0].golfers.size());
    EXPECT_EQ("Bo", back[0].golfers[1].name);
    EXPECT_EQ(-3000, back[0].golfers[1].ball.z);
    EXPECT_EQ(2, back[0].golfers[1].current.strokes);
    EXPECT_EQ(1, back[0].golfers[1].current.penalties);
    ASSERT_EQ(2u, back[0].golfers[1].holes.size());
    EXPECT_EQ(4, back[0].golfers[1].holes[0].strokes);
    for (size_t h = 0; h < 2; ++h) {
        SCOPED_TRACE(h);
        const golfsim::play::HoleScore& want = s.golfers[1].holes[h];
        const golfsim::play::HoleScore& got = back[0].golfers[1].holes[h];
        EXPECT_EQ(want.hole, got.hole);
        EXPECT_EQ(want.holed, got.holed);
        EXPECT_EQ(want.pickedUp, got.pickedUp);
        EXPECT_EQ(want.fairwayHit, got.fairwayHit);
        EXPECT_EQ(want.greenInRegulation, got.greenInRegulation);
        EXPECT_EQ(want.chipIn, got.chipIn);
        EXPECT_EQ(want.fromSand, got.fromSand);
    }

    struct Case {
        const char* why;
        std::function<void(SavedRound&)> edit;
    };
    const std::vector<Case> cases = {
        {"honours name a golfer twice", [](SavedRound& r) { r.order = {0, 0}; }},
        {"honours miss a golfer", [](SavedRound& r) { r.order = {0}; }},
        {"no golfers", [](SavedRound& r) { r.golfers.clear(); r.order.clear(); r.skins.clear(); }},
        {"ball not a number", [](SavedRound& r) { r.golfers[0].ball.x = std::nan(""); }},
        {"ball off any course", [](SavedRound& r) { r.golfers[0].ball.z = 1e12; }},
        {"more putts than strokes", [](SavedRound& r) { r.golfers[0].current.putts = 3; }},
        {"strokes beyond any hole", [](SavedRound& r) { r.golfers[0].current.strokes = 5000; }},
        {"hole 0", [](SavedRound& r) { r.hole = 0; }},
        {"a hole past 72", [](SavedRound& r) { r.hole = 73; }},
        {"playing and over at once", [](SavedRound& r) { r.endOfRound = true; }},
        {"the golfer to play again is not there", [](SavedRound& r) { r.playsAgain = 2; }},
        {"skins of another field", [](SavedRound& r) { r.skins = {1}; }},
        {"empty name", [](SavedRound& r) { r.golfers[0].name.clear(); }},
    };
    for (const Case& c : cases) {
        SavedRound bad = s;
        c.edit(bad);
        const std::vector<uint8_t> bytes = golfsim::play::EncodeRounds({bad});
        std::vector<SavedRound> out(1);
        out[0].hole = 99;
        EXPECT_FALSE(golfsim::play::DecodeRounds(bytes.data(), bytes.size(), &out)) << c.why;
        EXPECT_EQ(99, out[0].hole) << c.why << ": nothing taken";
    }
    // The same pairing twice, a record of another version, trailing bytes.
    const std::vector<uint8_t> twice = golfsim::play::EncodeRounds({s, s});
    EXPECT_FALSE(golfsim::play::DecodeRounds(twice.data(), twice.size(), &back));
    std::vector<uint8_t> other = good;
    other[0] = 2;
    EXPECT_FALSE(golfsim::play::DecodeRounds(other.data(), other.size(), &back));
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(golfsim::play::DecodeRounds(longer.data(), longer.size(), &back));
}

}  // namespace

// The caddie book, the camera view editor and the scorecard key in the built
// program, headless:
// notes typed in the book during a round are saved and found again after a
// restart; a camera view stored in the editor is the view the next round
// shows. Pictures at each step (kept in VO_KEEP_SCREENSHOTS when set).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Display.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "hud/CourseNotes.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// An install of its own (the book writes its notes file into it) and a
// one-hole round for "Alex".
void MakeInstall(const ts::TempDir& dir) {
    ts::CopyInstall(dir);
    // The accelerated display at 1024 x 768, which the points below are for.
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
}

using ts::ProgramRun;
using ts::Shot;

ProgramRun Play(const ts::TempDir& dir, const std::string& script) {
    return ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
}

ts::Image Picture(const ts::TempDir& dir, const std::string& name, const std::string& keepAs) {
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(dir.File(name), &img)) << name;
    ts::Keep(dir.File(name), keepAs);
    return img;
}

// The book at 1024 x 768: its page origin is (137, 131).
constexpr int kEditorX = 137 + 431 + 120, kEditorY = 131 + 273 + 40;
constexpr int kSaveX = 137 + 445 + 51, kButtonsY = 131 + 463 + 9;
constexpr int kCloseX = 137 + 559 + 51;
constexpr const char* kNote = "Driver left of the oak";
// Where the in-game toolbar opens at 1024 x 768.
constexpr int kMenuLeft = 0, kMenuTop = 560, kMenuRight = 280, kMenuBottom = 730;

std::string OpenBook() {
    return "0 wait ready Alex 1\n"
           "800 keydown CTRL\n"
           "850 key B\n"
           "900 keyup CTRL\n"
           "0 wait screen Caddie Book\n";
}

TEST(CaddieBookRun, NotesTypedSavedAndFoundAfterARestart) {
    ts::TempDir dir;
    MakeInstall(dir);
    const std::string notesFile = dir.File("Data/CaddieBook/Course Notes/Heathfield.crs");

    std::string first = OpenBook();
    first += Shot(dir, 800, "book-open.png");
    first += "1000 click " + std::to_string(kEditorX) + " " + std::to_string(kEditorY) + "\n";
    first += std::string("1300 type ") + kNote + "\n";
    first += "1800 key RETURN\n";
    first += Shot(dir, 2100, "book-typed.png");
    first += "2300 click " + std::to_string(kSaveX) + " " + std::to_string(kButtonsY) + "\n";
    first += "2700 click " + std::to_string(kCloseX) + " " + std::to_string(kButtonsY) + "\n";
    first += Shot(dir, 3300, "book-closed.png");
    first += "3500 quit\n";
    ProgramRun run = Play(dir, first);
    ASSERT_TRUE(run.ended) << run.log;

    coursenotes::NotesBook saved;
    ASSERT_EQ(coursenotes::Load(notesFile.c_str(), &saved), coursenotes::LoadResult::Loaded);
    EXPECT_EQ(saved.notes[0], kNote);
    EXPECT_FALSE(saved.descriptions[0].empty()) << "the shipped description is kept";

    std::string second = OpenBook();
    second += Shot(dir, 800, "book-again.png");
    second += "1000 quit\n";
    run = Play(dir, second);
    ASSERT_TRUE(run.ended) << run.log;

    const ts::Image open = Picture(dir, "book-open.png", "caddie-book-open.png");
    const ts::Image typed = Picture(dir, "book-typed.png", "caddie-book-typed.png");
    const ts::Image closed = Picture(dir, "book-closed.png", "caddie-book-closed.png");
    const ts::Image again = Picture(dir, "book-again.png", "caddie-book-again.png");
    // The notes area: empty at first, the typed words, the same after the restart.
    const int l = 137 + 431, t = 131 + 273, r = l + 257, b = t + 158;
    EXPECT_GT(ts::CountDifferent(open, typed, l, t, r, b), 50) << "the typed note shows";
    EXPECT_EQ(ts::CountDifferent(typed, again, l, t, r, b), 0) << "the note is back after the restart";
    EXPECT_GT(ts::CountDifferent(typed, closed, 137, 131, 137 + 760, 131 + 480), 10000) << "the book closed";
}

// Ctrl+K in a round opens the scorecard (the toolbar pin is another key),
// closed by its Continue, and the toolbar opened with F10 closes again
// with Escape or a second F10.
TEST(ScorecardKeyRun, CtrlKShowsTheCardAndTheToolbarStillCloses) {
    ts::TempDir dir;
    MakeInstall(dir);
    std::string script = "0 wait ready Alex 1\n" + Shot(dir, 800, "round.png") +
                         "1000 keydown CTRL\n"
                         "1050 key K\n"
                         "1100 keyup CTRL\n"
                         "0 wait state 119\n" +
                         Shot(dir, 800, "card.png") + "1000 click 895 689\n" + Shot(dir, 1800, "card-closed.png") +
                         "2000 key F10\n" + Shot(dir, 2600, "menu-open.png") + "2800 key ESCAPE\n" +
                         Shot(dir, 3600, "menu-closed.png") + "3800 key F10\n" + "4000 key F10\n" +
                         Shot(dir, 4600, "menu-toggled.png") + "4800 quit\n";
    ProgramRun run = Play(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    const ts::Image round = Picture(dir, "round.png", "ctrl-k-round.png");
    const ts::Image card = Picture(dir, "card.png", "ctrl-k-card.png");
    const ts::Image cardClosed = Picture(dir, "card-closed.png", "ctrl-k-card-closed.png");
    const ts::Image menuOpen = Picture(dir, "menu-open.png", "ctrl-k-menu-open.png");
    const ts::Image menuClosed = Picture(dir, "menu-closed.png", "ctrl-k-menu-closed.png");
    EXPECT_GT(ts::CountDifferent(round, card, 0, 0, 1024, 768), 100000) << "the card covers the round";
    EXPECT_LT(ts::CountDifferent(round, cardClosed, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), 50)
        << "closing the card leaves the toolbar closed";
    EXPECT_GT(ts::CountDifferent(round, menuOpen, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), 500)
        << "F10 opens the toolbar";
    EXPECT_LT(ts::CountDifferent(round, menuClosed, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), 50)
        << "Escape closes it again";
    const ts::Image toggled = Picture(dir, "menu-toggled.png", "ctrl-k-menu-toggled.png");
    EXPECT_LT(ts::CountDifferent(round, toggled, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), 50)
        << "a second F10 closes what the first opened";
}

// The editor's pads at 1024 x 768: panel origin (400, 480).
constexpr int kPitchDownX = 400 + 69, kPitchDownY = 480 + 122;
constexpr int kEditSaveX = 400 + 467, kEditButtonsY = 480 + 205;
constexpr int kEditCloseX = 400 + 560;

TEST(CameraViewRun, StoredViewIsUsedInTheNextRound) {
    ts::TempDir dir;
    MakeInstall(dir);

    std::string first = "0 wait ready Alex 1\n";
    first += Shot(dir, 600, "view-round.png");
    first += "800 keydown CTRL\n"
             "850 key E\n"
             "900 keyup CTRL\n"
             "0 wait screen Camera Views\n";
    first += Shot(dir, 800, "view-default.png");
    first += "900 down " + std::to_string(kPitchDownX) + " " + std::to_string(kPitchDownY) + "\n";
    first += "1700 up " + std::to_string(kPitchDownX) + " " + std::to_string(kPitchDownY) + "\n";
    first += "2000 click " + std::to_string(kEditSaveX) + " " + std::to_string(kEditButtonsY) + "\n";
    first += Shot(dir, 2600, "view-saved.png");
    first += "2700 click " + std::to_string(kEditCloseX) + " " + std::to_string(kEditButtonsY) + "\n";
    first += "3200 quit\n";
    ProgramRun run = Play(dir, first);
    ASSERT_TRUE(run.ended) << run.log;
    const std::string registry = ts::ReadFile(dir.File("user-registry.txt"));
    EXPECT_NE(registry.find("Camera"), std::string::npos) << registry;

    auto second = [](const ts::TempDir& d) {
        return "0 wait ready Alex 1\n800 key 1\n" + Shot(d, 1800, "view-next.png") + "2000 quit\n";
    };
    run = Play(dir, second(dir));
    ASSERT_TRUE(run.ended) << run.log;
    // The same round on a machine with no stored view.
    ts::TempDir fresh;
    MakeInstall(fresh);
    run = Play(fresh, second(fresh));
    ASSERT_TRUE(run.ended) << run.log;

    const ts::Image round = Picture(dir, "view-round.png", "camera-view-round.png");
    Picture(dir, "view-default.png", "camera-view-editor.png");
    const ts::Image saved = Picture(dir, "view-saved.png", "camera-view-saved.png");
    const ts::Image next = Picture(dir, "view-next.png", "camera-view-next-round.png");
    (void)saved;
    // The course left of the HUD's panels: the stored view (pitched down by
    // the pad) is not the view the first round stood at.
    const int l = 0, t = 120, r = 660, b = 700;
    const int area = (r - l) * (b - t);
    EXPECT_GT(ts::CountDifferent(round, next, l, t, r, b), area / 4) << "the next round shows the stored view";
    ts::Image plain;
    ASSERT_TRUE(ts::ReadPng(fresh.File("view-next.png"), &plain));
    EXPECT_GT(ts::CountDifferent(plain, next, l, t, r, b), area / 4) << "view 1 is not its default any more";
}

}  // namespace

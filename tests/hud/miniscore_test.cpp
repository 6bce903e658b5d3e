// The mini score: page steps and skipping, the rows from the watched
// pairing (kept by name, so a rebuilt selection never leaves it holding a
// dead golfer), the arrows and clicks, the layout at both screen sizes, and
// a picture over a real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GolfCommand.h"
#include "engine/MachineSettings.h"
#include "engine/Course.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "hud/MiniScoreShell.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/StringTable.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(MiniScorePages, StepOrders) {
    struct Row {
        int top, from, forward, back;
    };
    for (Row r : {Row{0, 0, 1, 8}, {0, 7, 9, 6}, {0, 9, 8, 7}, {0, 8, 0, 9}, {0, 2, 3, 1}, {0, 10, 0, 0},
                  {0, -1, 0, 0}, {TOP_FORMAT_11, 2, 7, 1}, {TOP_FORMAT_11, 7, 9, 2}, {TOP_FORMAT_10, 7, 9, 2},
                  {TOP_FORMAT_12, 2, 7, 1}}) {
        EXPECT_EQ(MiniScoreShell::StepForward(r.from, r.top), r.forward) << r.top << " " << r.from;
        EXPECT_EQ(MiniScoreShell::StepBack(r.from, r.top), r.back) << r.top << " " << r.from;
    }
    EXPECT_EQ(MiniScoreShell::PrintAmericanMoney(1234567), "$1,234,567");
    EXPECT_EQ(MiniScoreShell::PrintAmericanMoney(100), "$100");
    EXPECT_EQ(MiniScoreShell::PrintAmericanMoney(-5), "$0");
}

class MiniScore : public ::testing::Test, public hudtest::HudWorld {
protected:
    void Boot(ScreenModeE mode, int typeOfPlay = -1) {
        BootCourse(mode);
        if (typeOfPlay >= 0) settings->TypeOfPlay(typeOfPlay);
        for (const char* name : {"Robin Tester", "Sam Other", "Kim Third"}) AddHuman(name, 0);
        AddHuman("Watcher Elsewhere", 1);
        CTeam::ResetTeamNumbers();  // sides of two in the formats of sides
        StartRound();
        OpenPanel();
    }
    // Another machine's golfer (its owner's client id and alias) in pairing 0.
    CPlayer* AddRemote(const char* name, int client, const char* alias) {
        CPlayer* p = AddHuman(name, 0);
        p->SetRemote(true);
        p->remoteId = client;
        p->SetAlias(alias);
        return p;
    }
    void OpenPanel() {
        CSystemCommand().GetMachineSettings()->ShowMiniScore(true);
        RECT all = Screen();
        owner = new CAnimatedDisplayShell(all, 0);
        root.SetRect(&all);
        root.AddChildAndStart(owner);
        scale = all.right / 1024.0f;
        panel = new MiniScoreShell(owner, POINT{static_cast<LONG>(700 * scale), static_cast<LONG>(116 * scale)});
        panel->SetGame(0);
        panel->SetPlayer(0);
        owner->AddChildAndStart(panel);
    }
    void TearDown() override {
        root.RemoveAllChildren();
        Shut();
    }
    bool Click(UINT message, POINT at) {
        MouseInput m{message, 0, 0, {}};
        m.point = at;
        return panel->OnMouse(&m);
    }
    static POINT Centre(RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    CAnimatedDisplayShell root{RECT{0, 0, 1024, 768}, 0};
    CAnimatedDisplayShell* owner = nullptr;
    MiniScoreShell* panel = nullptr;
    float scale = 1.0f;
};

// Start lists the watched pairing's golfers in selection order; the fourth
// row stays empty on every page and the title follows the page.
TEST_F(MiniScore, RowsOfTheWatchedPairing) {
    Boot(SCREENMODE_1024x768);
    ASSERT_EQ(panel->GetListedCount(), 3);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->GetNameText(0), "Robin Tester");
    EXPECT_EQ(panel->GetNameText(2), "Kim Third");
    EXPECT_EQ(panel->GetValueText(0), testing_support::StringOf(24037) + "\t");
    EXPECT_EQ(panel->GetNameText(3), "");
    panel->ShowPage();
    EXPECT_EQ(panel->GetTitleText(), testing_support::StringOf(25302));
    EXPECT_EQ(panel->GetValueText(0), "0\tE");
    // Forward from 7 with no side bets and no match: 9 and 8 skip to 0.
    panel->SetPage(MSPAGE_MONEY);
    panel->NextPage();
    EXPECT_EQ(panel->GetPage(), MSPAGE_SCORE);
    panel->PreviousPage();
    EXPECT_EQ(panel->GetPage(), MSPAGE_MONEY);
    EXPECT_EQ(panel->GetValueText(1), "$0\t");
    EXPECT_EQ(panel->GetTitleText(), testing_support::StringOf(25309));
    for (int i = 0; i < 10; ++i) {
        panel->NextPage();
        EXPECT_EQ(panel->GetValueText(3), "") << panel->GetPage();
    }
}

// Each format shows its own standing: the score page gives points,
// skins and the match status, the skins title what the hole is worth, and
// the match page is filled in every match format with the holes to play.
struct FormatCase {
    const char* what;
    int top;
    std::string score, title, match;  // match "": the page is skipped
};

class MiniScoreFormat : public MiniScore, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(MiniScoreFormat, ShowsItsStanding) {
    const FormatCase& c = GetParam();
    Boot(SCREENMODE_1024x768, c.top);
    panel->ShowPage();
    EXPECT_EQ(c.score, panel->GetValueText(0));
    EXPECT_EQ(c.title, panel->GetTitleText());
    panel->SetPage(MSPAGE_SCORE);
    panel->PreviousPage();  // back from the score page: the match page first
    if (c.match.empty()) {
        EXPECT_NE(MSPAGE_MATCH, panel->GetPage());
    } else {
        EXPECT_EQ(MSPAGE_MATCH, panel->GetPage());
        EXPECT_EQ(c.match, panel->GetValueText(0));
        EXPECT_EQ(c.match, panel->GetValueText(2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MiniScoreFormat,
    ::testing::Values(FormatCase{"stroke", TOP_DEFAULT, "0\tE", "Score", ""},
                      FormatCase{"match", TOP_FORMAT_2, "0\tAll Square", "Score", "All Square, 18 to play"},
                      FormatCase{"scramble", TOP_FORMAT_11, "0\tAll Square", "Robin Tester & Sam Other v Kim Third", "All Square, 18 to play"},
                      FormatCase{"bestball", TOP_FORMAT_10, "0\tAll Square", "Robin Tester & Sam Other v Kim Third", "All Square, 18 to play"},
                      FormatCase{"alternate", TOP_FORMAT_12, "0\tAll Square", "Robin Tester & Sam Other v Kim Third", "All Square, 18 to play"},
                      FormatCase{"greensomes", TOP_FORMAT_4, "0\tE", "Robin Tester & Sam Other v Kim Third", ""},
                      FormatCase{"wolf", TOP_FORMAT_5, "0\t0 pts", "Wolf: Robin Tester", ""},
                      FormatCase{"stableford", TOP_FORMAT_3, "0\t0 pts", "Score", ""},
                      FormatCase{"parcomp", TOP_FORMAT_6, "0\tE", "Score", ""},
                      FormatCase{"bbb", TOP_FORMAT_8, "0\t0 pts", "Score", ""},
                      FormatCase{"nassau", TOP_FORMAT_9, "0\tAll Square", "Score", "F AS  B AS  T AS"},
                      FormatCase{"shootout", TOP_SHOOTOUT, "0\tE", "Score", ""},
                      FormatCase{"skills", TOP_SKILLS, "--\t", "Skills: Long Drive", ""},
                      FormatCase{"skins", TOP_SKINS, "0\tSkins 0", "Skins at stake: 1", ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.what); });

// Nassau: three matches in one, each hole won by the single lowest score
// of the golfers who have all finished it.
TEST_F(MiniScore, NassauGivesTheFrontTheBackAndTheWholeRound) {
    Boot(SCREENMODE_1024x768, TOP_FORMAT_9);
    const unsigned strokes[3] = {3, 4, 5};
    for (int i = 0; i < 3; ++i) Golfer(i)->SetStrokesEntry(0, strokes[i]);
    // Hole 2: the third golfer has not finished it (0 strokes), so it is
    // not counted, though the others' scores differ.
    Golfer(0)->SetStrokesEntry(1, 4);
    Golfer(1)->SetStrokesEntry(1, 5);
    panel->SetPage(MSPAGE_SCORE);
    panel->PreviousPage();
    ASSERT_EQ(panel->GetPage(), MSPAGE_MATCH);
    EXPECT_EQ(panel->GetValueText(0), "F 1 Up  B AS  T 1 Up");
    EXPECT_EQ(panel->GetValueText(1), "F 1 Down  B AS  T 1 Down");
    EXPECT_EQ(panel->GetValueText(2), "F 1 Down  B AS  T 1 Down");
    panel->SetPage(MSPAGE_SCORE);
    panel->ShowPage();
    EXPECT_EQ(panel->GetValueText(0), "0\t1 Up");
}

// The selection is rebuilt while the panel is shown: the panel looks its
// golfers up again (a deleted reference is never read), and a golfer no
// longer selected leaves an empty value.
TEST_F(MiniScore, SelectionRebuiltWhileShown) {
    Boot(SCREENMODE_1024x768);
    settings->FlushSelectedPlayers();
    AddHuman("Kim Third", 0);
    AddHuman("Robin Tester", 0);
    settings->GetSelectedPlayers()->GetAt(1)->GetPlayer()->SetStrokesThisHole(4);
    panel->ShowPage();
    EXPECT_EQ(panel->GetValueText(0).substr(0, 2), "4\t") << "Robin, found again by name";
    EXPECT_EQ(panel->GetValueText(1), "") << "Sam is gone";
    EXPECT_EQ(panel->GetValueText(2).substr(0, 2), "0\t");
    settings->FlushSelectedPlayers();
    panel->NextPage();
    panel->PreviousPage();
    EXPECT_EQ(panel->GetValueText(0), "");
}

// Two machines each bring an "Alex": each row keeps its own golfer (the
// other's strokes are never shown for it) and names its player; when the
// other machine leaves, its Alex reads "Quit" and this machine's plays on.
TEST_F(MiniScore, GolfersOfOneNameFromTwoMachinesKeepTheirRows) {
    BootCourse(SCREENMODE_1024x768);
    CPlayer* mine = AddHuman("Alex", 0);
    mine->SetAlias("Robin");
    CPlayer* theirs = AddRemote("Alex", 2, "Sasha");
    AddRemote("Hartley", 2, "Sasha");
    StartRound();
    OpenPanel();
    ASSERT_EQ(panel->GetListedCount(), 3);
    EXPECT_EQ(panel->GetNameText(0), "Alex (Robin)");
    EXPECT_EQ(panel->GetNameText(1), "Alex (Sasha)");
    EXPECT_EQ(panel->GetNameText(2), "Hartley") << "a name nobody else has stands alone";
    mine->SetStrokesThisHole(4);
    theirs->SetStrokesThisHole(1);
    panel->ShowPage();
    EXPECT_EQ(panel->GetValueText(0).substr(0, 2), "4\t");
    EXPECT_EQ(panel->GetValueText(1).substr(0, 2), "1\t");
    EXPECT_TRUE(CSystemCommand().SuspendRemotePlayer(2));
    panel->ShowPage();
    EXPECT_EQ(panel->GetValueText(0).substr(0, 2), "4\t");
    EXPECT_EQ(panel->GetValueText(1), testing_support::StringOf(25312) + "\t ");
    EXPECT_EQ(panel->GetValueText(2), testing_support::StringOf(25312) + "\t ");
}

// Six golfers in four rows: the rows turn to the next golfers every few
// seconds and back, the title says which are shown, and the golfer whose
// turn comes is brought into view at once.
TEST_F(MiniScore, MoreGolfersThanRowsAreAllSeen) {
    BootCourse(SCREENMODE_1024x768);
    for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six"}) AddHuman(name, 0);
    StartRound();
    OpenPanel();
    ASSERT_EQ(panel->GetListedCount(), 6);
    panel->ShowPage();
    EXPECT_EQ(panel->GetNameText(0), "One");
    EXPECT_EQ(panel->GetNameText(3), "Four");
    EXPECT_EQ(panel->GetTitleText(), testing_support::StringOf(25302) + " (1-4 of 6)");
    auto wait = [&](unsigned long ms) {
        const DWORD start = platform::Now();
        while (platform::Now() - start < ms) {
            platform::AdvanceFrame();
            panel->Update();
        }
    };
    wait(MiniScoreShell::kGolferPageMs);
    EXPECT_EQ(panel->GetFirstRow(), 4);
    EXPECT_EQ(panel->GetNameText(0), "Five");
    EXPECT_EQ(panel->GetNameText(1), "Six");
    EXPECT_EQ(panel->GetValueText(1), "0\tE");
    EXPECT_EQ(panel->GetNameText(2), "") << "no golfer: an empty row";
    EXPECT_EQ(panel->GetValueText(2), "");
    EXPECT_EQ(panel->GetTitleText(), testing_support::StringOf(25302) + " (5-6 of 6)");
    panel->FadeIn(0);
    Picture("miniscore_more_golfers");
    wait(MiniScoreShell::kGolferPageMs);
    EXPECT_EQ(panel->GetNameText(0), "One");
    // "Six" (game index 5) is up: its rows show, and stay for a while.
    panel->SetPlayer(5);
    EXPECT_EQ(panel->GetNameText(1), "Six");
    wait(MiniScoreShell::kGolferPageMs / 2);
    EXPECT_EQ(panel->GetNameText(1), "Six");
    panel->SetPlayer(1);
    EXPECT_EQ(panel->GetNameText(1), "Two");
}

// Arrows light under the cursor and page; any left click on the panel is
// taken; during a replay the arrows do nothing; the setting message opens
// and closes the panel and is passed on.
TEST_F(MiniScore, ArrowsClicksAndTheSetting) {
    Boot(SCREENMODE_1024x768);
    const POINT next = Centre(panel->GetNextRect());
    const POINT previous = Centre(panel->GetPreviousRect());
    Click(WM_MOUSEMOVE, next);
    EXPECT_EQ(panel->GetNextBitmap(), 1792);
    EXPECT_EQ(panel->GetPreviousBitmap(), 1791);
    Click(WM_MOUSEMOVE, POINT{0, 0});
    EXPECT_EQ(panel->GetNextBitmap(), 1793);
    EXPECT_TRUE(Click(WM_LBUTTONDOWN, next));
    EXPECT_EQ(panel->GetPage(), MSPAGE_BEST_YARDS);
    EXPECT_TRUE(Click(WM_LBUTTONDBLCLK, previous));
    EXPECT_EQ(panel->GetPage(), MSPAGE_SCORE);
    EXPECT_TRUE(Click(WM_LBUTTONDOWN, POINT{panel->GetPosition().x + 100, panel->GetPosition().y + 50}));
    EXPECT_EQ(panel->GetPage(), MSPAGE_SCORE) << "a miss pages nothing";
    EXPECT_TRUE(Click(WM_LBUTTONUP, next));

    settings->SetReplayRunning(true);
    Click(WM_LBUTTONDOWN, next);
    EXPECT_EQ(panel->GetPage(), MSPAGE_SCORE);
    settings->SetReplayRunning(false);

    MessageInput msg{0, SHELLMSG_MINI_SCORE, 0, 0};
    CSystemCommand().GetMachineSettings()->ShowMiniScore(false);
    EXPECT_FALSE(panel->OnMessage(&msg));
    EXPECT_FALSE(panel->IsOpen());
    POINT inside = next;
    EXPECT_FALSE(panel->HitTest(&inside)) << "closed: no mouse";
    settings->TypeOfPlay(TOP_SKILLS);
    panel->OnMessage(&msg);
    EXPECT_TRUE(panel->IsOpen()) << "skills always shows it";
    panel->ShowPage();
    EXPECT_EQ(panel->GetTitleText(), testing_support::StringOf(25313) + ": " + testing_support::StringOf(25130)) << "the skill played";
}

// Width scale on both axes, truncated, at both screen sizes.
TEST(MiniScoreLayout, BothScreens) {
    struct Row {
        ScreenModeE mode;
        int width, height, valueX, nextX, pitch, arrowW, arrowH;
    };
    for (Row r : {Row{SCREENMODE_1024x768, 295, 100, 156, 274, 16, 10, 11},
                  Row{SCREENMODE_800x600, 230, 78, 121, 214, 12, 7, 8}}) {
        hudtest::ScopedScreen screen(r.mode);
        ASSERT_TRUE(screen.ok);
        CAnimatedDisplayShell owner{RECT{0, 0, 1024, 768}, 0};
        {
            MiniScoreShell panel(&owner, POINT{100, 50});
            POINT at{100, 50};
            panel.Move(&at, nullptr);
            EXPECT_EQ(panel.GetPanelWidth(), r.width);
            EXPECT_EQ(panel.GetPanelHeight(), r.height);
            EXPECT_EQ(panel.GetLayout()[2], r.valueX);
            EXPECT_EQ(panel.GetLayout()[8], r.nextX);
            EXPECT_EQ(panel.GetLayout()[10], r.pitch);
            const RECT n = panel.GetNextRect();
            EXPECT_EQ(n.left, 100 + r.nextX);
            EXPECT_EQ(n.right - n.left, r.arrowW);
            EXPECT_EQ(n.bottom - n.top, r.arrowH);
        }
    }
}

// What a player sees of the drawn panel: the panel over the course view at
// its place, the page's title in red centred in the title band, each listed
// golfer's name and value in blue in its own row band where the layout puts
// it (so both screen sizes lay out alike), the empty fourth row blank and
// the two arrows drawn.
int R(uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
int G(uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
int B(uint32_t p) { return static_cast<int>(p & 0xFF); }
bool TitleInk(uint32_t p) { return R(p) > G(p) + 60 && R(p) > B(p) + 60; }
bool RowInk(uint32_t p) { return B(p) > R(p) + 50 && B(p) > G(p) + 20 && R(p) < 110; }
bool Light(uint32_t p) { return R(p) > 170 && G(p) > 170 && B(p) > 150; }
struct Ink {
    int count = 0;
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};
Ink Find(const platform::FrameBuffer& fb, RECT area, bool (*ink)(uint32_t)) {
    Ink out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (ink(fb.GetPixel(x, y))) {
                ++out.count;
                out.box = RECT{std::min<LONG>(out.box.left, x), std::min<LONG>(out.box.top, y),
                               std::max<LONG>(out.box.right, x + 1), std::max<LONG>(out.box.bottom, y + 1)};
            }
    return out;
}
void CheckDrawn(const platform::FrameBuffer& fb, const MiniScoreShell* panel, int rows) {
    const POINT at = panel->GetPosition();
    const int* layout = panel->GetLayout();
    const RECT p{at.x, at.y, at.x + panel->GetPanelWidth(), at.y + panel->GetPanelHeight()};
    // The panel's light face inside, the course view just outside it.
    EXPECT_TRUE(Light(fb.GetPixel(p.left + 6, p.bottom - 6)));
    EXPECT_FALSE(Light(fb.GetPixel(p.left - 3, (p.top + p.bottom) / 2)));
    EXPECT_FALSE(Light(fb.GetPixel(p.right + 2, p.bottom + 2)));

    const RECT titleBand{p.left, p.top, p.right, p.top + layout[1]};
    const Ink title = Find(fb, titleBand, TitleInk);
    EXPECT_GT(title.count, 20) << "the title is drawn";
    EXPECT_NEAR((title.box.left + title.box.right) / 2.0, (p.left + p.right) / 2.0, 0.06 * (p.right - p.left))
        << "centred";
    EXPECT_EQ(Find(fb, RECT{p.left, titleBand.bottom, p.right, p.bottom}, TitleInk).count, 0)
        << "red only in the title";
    const RECT betweenArrows{panel->GetPreviousRect().right, p.top, panel->GetNextRect().left, titleBand.bottom};
    EXPECT_EQ(Find(fb, betweenArrows, RowInk).count, 0) << "no row text in the title band";

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i);
        const int top = p.top + layout[1] + layout[10] * i;
        const Ink name = Find(fb, RECT{p.left, top, p.left + layout[2], top + layout[10]}, RowInk);
        const Ink value = Find(fb, RECT{p.left + layout[2], top, p.right, top + layout[10]}, RowInk);
        if (i >= rows) {
            EXPECT_EQ(name.count + value.count, 0) << "an empty row is blank";
            continue;
        }
        EXPECT_GT(name.count, 10);
        EXPECT_GT(value.count, 3);
        EXPECT_NEAR(name.box.left, p.left + layout[0], 3) << "names start at their column";
        EXPECT_NEAR(value.box.left, p.left + layout[2], 3) << "values start at their column";
    }
    for (const RECT& arrow : {panel->GetPreviousRect(), panel->GetNextRect()}) {
        bool dark = false;
        for (int y = arrow.top; y < arrow.bottom; ++y)
            for (int x = arrow.left; x < arrow.right; ++x) dark = dark || !Light(fb.GetPixel(x, y));
        EXPECT_TRUE(dark) << "arrow at " << arrow.left << "," << arrow.top;
    }
}

// At 640 x 480, in the formats of sides and in a match, every text of every
// page keeps inside the panel and clear of its arrows: a text too wide
// takes a smaller type.
class MiniScoreAt640 : public MiniScore, public ::testing::WithParamInterface<int> {};

TEST_P(MiniScoreAt640, TextsFitThePanel) {
    {
        Boot(SCREENMODE_640x480, GetParam());
        const POINT p = panel->GetPosition();
        const RECT inside{p.x, p.y, p.x + panel->GetPanelWidth(), p.y + panel->GetPanelHeight()};
        for (int page = 0; page < 10; ++page) {
            panel->SetPage(page);
            panel->ShowPage();
            for (const IndicatorShell::Part& part : panel->GetParts()) {
                if (!part.text) continue;
                CString held;
                const std::string text = part.text->GetText(held);
                const CRect box = part.text->GetRect();
                // A value's status starts at its tab stop (40 pixels).
                const size_t tab = text.find('\t');
                int w = 0, h = 0;
                ASSERT_TRUE(platform::MeasureText(text.c_str(), static_cast<int>(std::min(tab, text.size())),
                                                  part.text->GetFont(), &w, &h));
                if (tab != std::string::npos && tab + 1 < text.size()) {
                    const std::string status = text.substr(tab + 1);
                    int sw = 0;
                    ASSERT_TRUE(platform::MeasureText(status.c_str(), static_cast<int>(status.size()),
                                                      part.text->GetFont(), &sw, &h));
                    w = std::max(w, 40 + sw);
                }
                EXPECT_LE(w, box.Width()) << "\"" << text << "\" on page " << panel->GetPage();
                EXPECT_GE(part.text->GetFont().height, 7) << text;
                EXPECT_TRUE(box.left >= inside.left && box.right <= inside.right) << "\"" << text << "\" leaves the panel";
                for (const RECT& arrow : {panel->GetPreviousRect(), panel->GetNextRect()}) {
                    // The glyphs: the box's width centred or from the left.
                    const bool centred = (part.text->format & DT_CENTER) != 0;
                    const LONG left = centred ? box.left + (box.Width() - w) / 2 : box.left;
                    const RECT ink{left, box.top, left + w, box.bottom};
                    RECT both;
                    EXPECT_FALSE(IntersectRect(&both, &ink, &arrow)) << "\"" << text << "\" runs over an arrow";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MiniScoreAt640,
                         ::testing::Values(TOP_FORMAT_10, TOP_FORMAT_11, TOP_FORMAT_2, TOP_FORMAT_5, TOP_FORMAT_8,
                                           TOP_SKINS));

// The panel over the course view, both sizes: the score page at 1024x768,
// the longest drives at 800x600.
TEST_F(MiniScore, Picture1024) {
    Boot(SCREENMODE_1024x768);
    panel->FadeIn(0);
    panel->ShowPage();
    Picture("miniscore_1024x768");
    CheckDrawn(display.GetFrameBuffer(), panel, 3);
}

TEST_F(MiniScore, Picture800) {
    Boot(SCREENMODE_800x600);
    panel->FadeIn(0);
    panel->NextPage();
    Picture("miniscore_800x600");
    CheckDrawn(display.GetFrameBuffer(), panel, 3);
}

}  // namespace

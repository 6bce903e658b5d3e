// The HUD of every type of play in the built program: computer golfers
// play hole 1 and the tee of hole 2 shows each format's standing on the
// mini score and the name panel (one program run per format).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

const char* const kGolfers[2] = {"Hartley", "Okafor"};

// The last log line starting with prefix, without the prefix; "" when none.
std::string LastLine(const std::string& log, const std::string& prefix) {
    std::string found;
    size_t at = 0;
    while ((at = log.find(prefix, at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        found = log.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
        at += prefix.size();
    }
    return found;
}

// The golfer's strokes on hole 1 as the name panel showed them once holed.
int HoleOneStrokes(const std::string& log, const std::string& golfer) {
    // The last line of hole 1 is the one of the holing stroke.
    std::string found;
    size_t at = 0;
    const std::string prefix = "Name panel: " + golfer + ", ";
    while ((at = log.find(prefix, at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        const std::string l = log.substr(at, end - at);
        if (l.find(", hole 1, ") != std::string::npos) found = l;
        at = end;
    }
    const size_t hole = found.find(", hole 1, ");
    if (hole == std::string::npos) return -1;
    return std::stoi(found.substr(hole + 10));
}

// The value the mini score gives a golfer in a "Mini score: ..." line.
std::string RowValue(const std::string& line, const std::string& golfer) {
    const size_t at = line.find("| " + golfer + ": ");
    if (at == std::string::npos) return "";
    const size_t from = at + golfer.size() + 4;
    const size_t end = line.find(" |", from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Two golfers' exact standing after hole 1 in the formats where it follows
// from the strokes alone: the match page's status, the skin held or carried,
// Stableford's points.
void ExpectHoleOneStanding(const std::string& log, int typeOfPlay) {
    const int strokes[2] = {HoleOneStrokes(log, kGolfers[0]), HoleOneStrokes(log, kGolfers[1])};
    ASSERT_GT(strokes[0], 0) << log;
    ASSERT_GT(strokes[1], 0) << log;
    const int better = strokes[0] < strokes[1] ? 0 : strokes[1] < strokes[0] ? 1 : -1;
    // The score page as the tee shot came (its title: what the hole is
    // worth in skins).
    const std::string score = LastLine(log, typeOfPlay == TOP_SKINS ? "Mini score: Skins at stake" : "Mini score: Score");
    ASSERT_FALSE(score.empty()) << log;
    if (typeOfPlay == TOP_FORMAT_2) {
        // The match page, shown by the arrow: each side's status and the
        // two holes left.
        const std::string match = LastLine(log, "Mini score: Match");
        ASSERT_FALSE(match.empty()) << log;
        for (int i = 0; i < 2; ++i) {
            std::string want = better < 0 ? "All Square" : better == i ? "1 Up" : "1 Down";
            EXPECT_EQ(want + ", 2 to play", RowValue(match, kGolfers[i])) << match;
        }
    } else if (typeOfPlay == TOP_SKINS) {
        // The winner of hole 1 holds its skin; a tie carries it.
        EXPECT_EQ(score.substr(0, 3), better < 0 ? ": 2" : ": 1") << score;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(std::string("0 Skins ") + (better == i ? "1" : "0"), RowValue(score, kGolfers[i])) << score;
    } else {
        // Points: 2 for a par, one more per stroke under it.
        int points[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const std::string v = RowValue(score, kGolfers[i]);
            ASSERT_GE(v.size(), 4u) << score;
            ASSERT_EQ(v.substr(v.size() - 4), " pts") << score;
            points[i] = std::stoi(v.substr(2));
        }
        if (points[0] > 0 && points[1] > 0) EXPECT_EQ(points[0] - points[1], strokes[1] - strokes[0]) << score;
        EXPECT_EQ(points[0] >= points[1], strokes[0] <= strokes[1]) << score;
    }
}

// Every type of play the setup offers, on hole 2's tee at 800 x 600: the
// name panel's score box and the mini score's score page (and its match
// page where the format has one) give the format's own standing. Two
// computer golfers, four in the formats of sides (named in the title).
struct StandingCase {
    const char* name;
    int typeOfPlay;
    int golfers;
    const char* nameScore;   // the name panel's score box (a pattern)
    const char* scoreTitle;  // the score page's title
    const char* scoreRow;    // a row's value on it (a pattern)
    const char* matchTitle;  // the match page's title; "": no match page
    const char* matchRow;    // a row's value on the match page (a pattern)
};

const char* const kFour[4] = {"Hartley", "Okafor", "Lindqvist", "Moreau"};
const char* const kSides = "Hartley & Okafor v Lindqvist & Moreau";
#define TO_PAR "(E|[+-][0-9]+)"
#define MATCH "(All Square|[0-9]+ Up|[0-9]+ Down)"
#define SQUARE "(AS|[0-9]+ Up|[0-9]+ Down)"

ts::ProgramRun PlayToHoleTwo(const ts::TempDir& dir, const StandingCase& c) {
    std::vector<ts::RoundGolfer> golfers;
    for (int i = 0; i < c.golfers; ++i) golfers.push_back({kFour[i], PLAYERTYPE_COMPUTER});
    ts::WriteRoundSettings(dir, golfers, 1, 3, [&](CGameSettings& s) { s.TypeOfPlay(c.typeOfPlay); });
    ts::StoreDisplayWithMiniScore(dir, SCREENMODE_800x600);
    std::string script = "0 wait";
    for (int i = 0; i < c.golfers; ++i) script += std::string(i ? " |" : "") + " turn " + kFour[i] + " hole 2";
    // The left arrow steps back from the score page: to the match page
    // where there is one.
    script += "\n300 screenshot " + dir.File("standing.png") + "\n400 click 559 97\n900 screenshot " +
              dir.File("page.png") + "\n1000 quit\n";
    return ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs,
                          {{"VO_DEBUG_CATEGORIES", "Game,GUI"}});
}

// The golfer's row on the last page the mini score showed whose title
// matches titlePattern (the page as it stood on hole 2's tee) matches
// rowPattern.
bool ShowedRow(const std::string& log, const std::string& titlePattern, const std::string& golfer,
               const std::string& rowPattern, bool matchPage) {
    const std::regex title(titlePattern);
    const std::string prefix = "Mini score: ";
    std::string last;
    for (size_t at = 0; (at = log.find(prefix, at)) != std::string::npos;) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at + prefix.size(), end == std::string::npos ? std::string::npos
                                                                                          : end - at - prefix.size());
        at = end;
        // A side's title heads both pages: the match page's rows give the holes to play.
        if (!matchPage && line.find(" to play") != std::string::npos) continue;
        if (std::regex_match(line.substr(0, line.find(" |")), title)) last = line;
    }
    const std::string value = RowValue(last + " |", golfer);
    EXPECT_TRUE(std::regex_match(value, std::regex(rowPattern))) << golfer << ": " << last;
    return !last.empty() && std::regex_match(value, std::regex(rowPattern));
}

// The shootout is left out: its standing is who is still in.
const StandingCase kHudStandingCases[] = {
    {"stroke", TOP_DEFAULT, 2, TO_PAR, "Score", "[0-9] " TO_PAR, "", ""},
    {"match", TOP_FORMAT_2, 2, MATCH, "Score", "[0-9] " MATCH, "Match", MATCH ", 2 to play"},
    {"match4", TOP_FORMAT_2, 4, MATCH, "Score", "[0-9] " MATCH, "Match", MATCH ", 2 to play"},
    {"stableford", TOP_FORMAT_3, 2, "[0-9]+ pts", "Score", "[0-9] [0-9]+ pts", "", ""},
    {"greensomes", TOP_FORMAT_4, 4, TO_PAR, kSides, "[0-9] " TO_PAR, "", ""},
    {"wolf", TOP_FORMAT_5, 4, "[0-9]+ pts", "Wolf: Okafor( & [A-Za-z]+| alone)?", "[0-9] [0-9]+ pts", "", ""},
    {"parcomp", TOP_FORMAT_6, 2, TO_PAR, "Score", "[0-9] " TO_PAR, "", ""},
    {"skins", TOP_SKINS, 2, "Skins [0-9]", "Skins at stake: [0-9]", "[0-9] Skins [0-9]", "", ""},
    {"bbb", TOP_FORMAT_8, 2, "[0-3] pts", "Score", "[0-9] [0-3] pts", "", ""},
    {"nassau", TOP_FORMAT_9, 2, MATCH, "Score", "[0-9] " MATCH, "Match", "F " SQUARE "  B AS  T " SQUARE},
    {"bestball", TOP_FORMAT_10, 4, MATCH, kSides, "[0-9] " MATCH, kSides, MATCH ", 2 to play"},
    {"scramble", TOP_FORMAT_11, 4, MATCH, kSides, "[0-9] " MATCH, kSides, MATCH ", 2 to play"},
    {"alternate", TOP_FORMAT_12, 4, MATCH, kSides, "[0-9] " MATCH, kSides, MATCH ", 2 to play"},
    {"skills", TOP_SKILLS, 2, "[0-1] won", "Skills: [A-Za-z ]+", "(--|[0-9]+ (yds|ft|in)) ", "", ""},
};

// One program run per format: the cases spread over the test shards.
class HudFormats : public ::testing::TestWithParam<StandingCase> {};

TEST_P(HudFormats, EachFormatShowsItsStandingOnHoleTwo) {
    const StandingCase& c = GetParam();
    ts::TempDir dir;
    ts::ProgramRun run = PlayToHoleTwo(dir, c);
    ASSERT_TRUE(run.ended) << run.log;
    for (const char* shot : {"standing", "page"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(std::string(shot) + ".png"), &image)) << shot;
    }
    ts::Keep(dir.File("standing.png"), std::string("standing-") + c.name + ".png");
    ts::Keep(dir.File("page.png"), std::string("standing-") + c.name + "-page.png");
    // "Name panel: Hartley, 1 Up, hole 2, 1 strokes" at the first turn of hole 2.
    const std::string name = LastLine(run.debugLog, std::string("Name panel: ") + kFour[0] + ", ");
    const std::string box = name.substr(0, name.find(", hole "));
    EXPECT_TRUE(std::regex_match(box, std::regex(c.nameScore))) << box;
    for (int i = 0; i < c.golfers; ++i) {
        SCOPED_TRACE(kFour[i]);
        EXPECT_TRUE(ShowedRow(run.debugLog, c.scoreTitle, kFour[i], c.scoreRow, false));
        if (c.matchTitle[0]) EXPECT_TRUE(ShowedRow(run.debugLog, c.matchTitle, kFour[i], c.matchRow, true));
    }
    const bool exact = c.typeOfPlay == TOP_FORMAT_2 || c.typeOfPlay == TOP_SKINS || c.typeOfPlay == TOP_FORMAT_3;
    if (c.golfers == 2 && exact) ExpectHoleOneStanding(run.debugLog, c.typeOfPlay);
}

INSTANTIATE_TEST_SUITE_P(Formats, HudFormats, ::testing::ValuesIn(kHudStandingCases),
                         [](const ::testing::TestParamInfo<StandingCase>& info) { return std::string(info.param.name); });

}  // namespace

#undef TO_PAR
#undef MATCH
#undef SQUARE

// The scorecard's rows: skins outcomes, sums, row texts, order and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "results/ScoreRows.h"
#include "results/ScoreText.h"

using namespace scorerows;

namespace {

// Pads the given strokes to a full round of 18 with rest, so Holes({4, 5}) is 4, 5 and then
// sixteen 4s. A list longer than 18 would be cut to 18.
std::vector<unsigned> Holes(std::initializer_list<unsigned> first, unsigned rest = 4) {
    std::vector<unsigned> v(first);
    v.resize(18, rest);
    return v;
}

// The defaults are handicaps on and side bets off. scoreText is the callback the row builder uses
// for the score cell: 0 gives "E", 2 gives "+2", and -2 gives "-2" because %d writes the minus
// sign itself.
RowFormat Format(int top, bool handicap = true, bool sideBets = false) {
    RowFormat f;
    f.typeOfPlay = top;
    f.useHandicap = handicap;
    f.sideBets = sideBets;
    f.scoreText = [](int s) {
        CString t;
        if (s == 0) t = "E"; else t.Format(s > 0 ? "+%d" : "%d", s);
        return t;
    };
    return f;
}

}  // namespace

// The first 17 characters end inside the second name part, and the terminator sits at index 17, so
// the name field needs room for at least 18 characters.
TEST(ScoreRows, NameIsCutToSeventeenCharacters) {
    PlayerScoreData row;
    row.SetName("Maximilian-Alexander Featherstonehaugh");
    EXPECT_EQ(std::string("Maximilian-Alexan"), row.name);
    EXPECT_EQ('\0', row.name[17]);
}

TEST(ScoreRows, SkinsCarryOverAcrossEighteenHoles) {
    // Golfer 0 and 1 tie holes 1 and 2, golfer 0 wins hole 3 (3 skins);
    // hole 4 is undecided (golfer 2 has no score) and does not end a carry;
    // holes 5 tied, 6 won by golfer 1 (2 skins: hole 4 kept nothing).
    std::vector<SkinsStrokes> s = {
        Holes({4, 5, 3, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3}),
        Holes({4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}),
        Holes({5, 6, 5, 0, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}),
    };
    // In the expected holes 100 marks a tied hole, 200 a hole another golfer won, 0 an undecided
    // one, and other values are skins won. Golfer 2 gets 100 on hole 1 with 5 strokes against two
    // 4s: a tie for the low score marks the hole as tied for the whole group. Only skins won enter
    // the nines, so golfer 0's front nine is 3 and the back nine is 11 carried plus 1, or 12.
    struct Case {
        int golfer;
        std::vector<int> first6;
        int hole18, front, back;
    } cases[] = {
        {0, {100, 100, 3, 0, 100, 200}, 12, 3, 12},  // holes 7..17 tied: 11 carried into 18
        {1, {100, 100, 200, 0, 100, 2}, 200, 2, 0},
        {2, {100, 100, 200, 0, 100, 200}, 200, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerScoreData row;
        FillSkins(s, c.golfer, row);
        // The unary plus yields a value rather than the stored field, promoted to int where the
        // field is narrower, so it compares with the int expectation and prints as a number on
        // failure.
        for (int h = 0; h < 6; ++h) EXPECT_EQ(c.first6[h], +row.holes[h]) << "golfer " << c.golfer << " hole " << h + 1;
        EXPECT_EQ(c.hole18, +row.holes[17]) << "golfer " << c.golfer;
        EXPECT_EQ(c.front, +row.nines[0][0]) << "golfer " << c.golfer;
        EXPECT_EQ(c.back, +row.nines[0][1]) << "golfer " << c.golfer;
    }
}

// Four rounds fill 72 consecutive entries, and nines is indexed by round and then by front or
// back. The front nine of the last round is nine number 6 counted from 0, so it holds nine 7s, or
// 63. With the 72 behind it, the round is 135.
TEST(ScoreRows, NinesRoundsAndTotalOverFourRounds) {
    PlayerScoreData row;
    for (int h = 0; h < 72; ++h) row.holes[h] = static_cast<uint16_t>(h / 9 + 1);  // nine n holds n+1 each
    SumStrokes(row);
    EXPECT_EQ(9, +row.nines[0][0]);
    EXPECT_EQ(18, +row.nines[0][1]);
    EXPECT_EQ(63, +row.nines[3][0]);
    EXPECT_EQ(72, +row.nines[3][1]);
    EXPECT_EQ(27, +row.rounds[0]);
    EXPECT_EQ(135, +row.rounds[3]);
    EXPECT_EQ(9 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8), +row.total);
}

TEST(ScoreRows, RowTexts) {
    // The 18 holes come to 72 - 1 - 4 = 67, with 35 on the front nine and 32 on the back. The plus
    // handicap is added to the total, so the net cell is 70.
    PlayerScoreData stroke;
    stroke.SetName("Ana");
    stroke.totalScore = -2;
    // The field is unsigned and stores 253 here. The expected "+3" and net 70 hold only if the
    // formatter reads it back as a signed byte.
    stroke.handicap = static_cast<uint8_t>(-3);  // a plus handicap of 3
    for (int h = 0; h < 18; ++h) stroke.holes[h] = 4;
    stroke.holes[2] = 3;
    stroke.holes[10] = 0;  // not played yet
    SumStrokes(stroke);
    // Filled by hand with the outcome codes instead of through FillSkins, so this checks the text
    // alone: 100 and 200 become a single space, 0 becomes "-", and the sums are printed as stored.
    PlayerScoreData skins;
    skins.SetName("Bo");
    skins.winnings = 1500;
    skins.holes[0] = 100;
    skins.holes[1] = 200;
    skins.holes[2] = 3;
    skins.nines[0][0] = 3;
    skins.total = 3;
    // The nines and the total are left unset, so the 2 in both sum cells has to be worked out from
    // the holes. It is the number of holes holding 1; the 5 shows as a blank, and the 2 shows as
    // itself without adding to the count.
    PlayerScoreData skills;
    skills.SetName("Cy");
    skills.holes[0] = 1;
    skills.holes[1] = 5;
    skills.holes[2] = 1;
    skills.holes[3] = 2;
    struct Case {
        const char* what;
        const PlayerScoreData* row;
        RowFormat format;
        // A set of bit flags. Without kPartNames the name and score cells stay empty but keep
        // their tabs, so the hole cells still line up, and the handicap and net cells are dropped.
        int parts;
        std::string text;
    } cases[] = {
        {"front nine, handicap (plus) and net", &stroke, Format(TOP_DEFAULT), kPartNames,
         "Ana\t-2\t4\t4\t3\t4\t4\t4\t4\t4\t4\t35\t67\t+3\t70"},
        {"back nine, unplayed hole shows -", &stroke, Format(TOP_DEFAULT), kPartNames | kPartBackNine,
         "Ana\t-2\t4\t-\t4\t4\t4\t4\t4\t4\t4\t32\t67\t+3\t70"},
        {"handicaps off", &stroke, Format(TOP_DEFAULT, false), kPartNames,
         "Ana\t-2\t4\t4\t3\t4\t4\t4\t4\t4\t4\t35\t67\t-\t-"},
        {"without names: a leading tab, no handicap", &stroke, Format(TOP_DEFAULT), 0,
         "\t\t4\t4\t3\t4\t4\t4\t4\t4\t4\t35\t67"},
        {"skins: money, blanks for tied and lost", &skins, Format(TOP_SKINS), kPartNames,
         "Bo\t$1,500\t \t \t3\t-\t-\t-\t-\t-\t-\t3\t3"},
        {"skills: money 0, hits counted", &skills, Format(TOP_SKILLS), kPartNames,
         "Cy\t$0\t1\t \t1\t2\t-\t-\t-\t-\t-\t2\t2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, FormatRow(*c.row, c.format, 0, c.parts).str()) << c.what;
    }
    // Winnings show in place of the score outside skins, unless side bets are on.
    PlayerScoreData won = stroke;
    won.winnings = 250;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the row starts with this text.
    EXPECT_EQ(0, FormatRow(won, Format(TOP_DEFAULT), 0, kPartNames).str().rfind("Ana\t$250\t", 0));
    EXPECT_EQ(0, FormatRow(won, Format(TOP_DEFAULT, true, true), 0, kPartNames).str().rfind("Ana\t-2\t", 0));
}

// Rows sort by ascending key, and a row with an equal key goes behind those already there: -1
// gives r1, r4, then 0 gives r3, then 3 gives r0, r2. The other direction is the exact mirror, so
// ties are reversed as well and r2 comes before r0.
TEST(ScoreRows, EqualKeysKeepTheirOrderAndReverseShowsAllReversed) {
    RowStore store;
    const int keys[] = {3, -1, 3, 0, -1};
    for (int i = 0; i < 5; ++i) {
        auto* row = new PlayerScoreData;
        row->totalScore = keys[i];
        CString text;
        text.Format("r%d", i);
        store.Insert(row, text, keys[i]);
    }
    std::vector<std::string> low, high;
    for (const CString& t : store.DisplayTexts(true)) low.push_back(t.str());
    for (const CString& t : store.DisplayTexts(false)) high.push_back(t.str());
    EXPECT_EQ((std::vector<std::string>{"r1", "r4", "r3", "r0", "r2"}), low);
    EXPECT_EQ((std::vector<std::string>{"r2", "r0", "r3", "r4", "r1"}), high);
    // TakeRows hands back all five rows that were passed to Insert and leaves the store empty.
    auto taken = store.TakeRows();
    EXPECT_EQ(5u, taken.size());
    EXPECT_EQ(0, store.Count());
}

// Cell 0 is the name, cell 1 the score, and cells 2 to 10 the nine holes of the page, so the hole
// is page * 9 + cell - 1. Hole cells are compared with par, while the score cell goes by its sign.
// Names, sums, money and "-" keep the plain colour even where the text is a number.
TEST(ScoreRows, CellColoursAgainstPar) {
    // Holes are numbered from 1 here. Making hole 12 the one par 3 shows whether the page was
    // counted in, since a 3 on a par 4 would be under par.
    auto par = [](int hole) { return hole == 12 ? 3 : 4; };
    struct Case {
        int cell;
        const char* text;
        int page;
        DWORD colour;
    } cases[] = {
        {2, "3", 0, kUnderPar}, {2, "4", 0, kOnPar},   {2, "5", 0, kOverPar},
        {4, "3", 1, kOnPar},    // back page: cell 4 is hole 12, a par 3
        {2, "-", 0, kOnPar},    {1, "-2", 0, kUnderPar}, {1, "E", 0, kOnPar}, {1, "+1", 0, kOverPar},
        {1, "$250", 0, kOnPar}, {0, "12", 0, kOnPar},   {11, "2", 0, kOnPar},
    };
    for (const Case& c : cases) EXPECT_EQ(c.colour, CellColour(c.cell, c.text, c.page, par)) << c.cell << " " << c.text;
}

TEST(ScoreRows, CellRectsFollowTheTabStops) {
    // The stops act as widths added up from the line's left edge: 100 + 152 = 252, + 85 = 337, +
    // 33 = 370. The first cell starts 5 inside the line and is not cut at the first stop, so it
    // overlaps the cells after it.
    std::vector<CRect> r = CellRects(CRect(100, 0, 900, 20), {152, 85, 33}, 5);
    ASSERT_EQ(5u, r.size());
    EXPECT_EQ(CRect(105, 0, 900, 20), r[0]);
    EXPECT_EQ(CRect(252, 0, 337, 20), r[1]);
    EXPECT_EQ(CRect(337, 0, 370, 20), r[2]);
    EXPECT_EQ(CRect(370, 0, 900, 20), r[3]) << "past the last stop: to the line's end";
    EXPECT_EQ(CRect(370, 0, 900, 20), r[4]);
    // A full row with names has 15 cells: name, score, nine holes, two sums, handicap and net.
    // They are parted by 14 tabs, one for each stop.
    EXPECT_EQ(14u, PlayerTabStops().size());
}

// The arguments are checked against the conversions in both number and type before anything is
// formatted. On a mismatch the caller gets the format text back unchanged.
TEST(ScoreText, CheckedFormatTakesRealsAndRefusesMismatchedFormats) {
    EXPECT_EQ(std::string("Ana: +$20"), FormatText("%s: %s", {"Ana", "+$20"}).str());
    EXPECT_EQ(std::string("7 of 9, 71.25"), FormatText("%d of %d, %.2f", {7, 9, 71.25}).str());
    // A text whose conversions do not match the arguments stands as it is.
    EXPECT_EQ(std::string("%s: %s"), FormatText("%s: %s", {"Ana"}).str());
    EXPECT_EQ(std::string("%d wins"), FormatText("%d wins", {"Ana"}).str());
    // %n and a * width are refused even though the argument count could seem to fit, whereas %%
    // needs no argument and prints one percent sign.
    EXPECT_EQ(std::string("%n%s"), FormatText("%n%s", {"x"}).str());
    EXPECT_EQ(std::string("%*d"), FormatText("%*d", {4}).str());
    EXPECT_EQ(std::string("100%"), FormatText("%d%%", {100}).str());
}

TEST(ScoreText, Printers) {
    using namespace results;
    // The minus sign goes before the dollar sign. A side-bet amount also gets a plus when it is
    // positive, but zero stays unsigned.
    EXPECT_EQ(std::string("$1,234,567"), PrintAmericanMoney(1234567).str());
    EXPECT_EQ(std::string("-$50"), PrintAmericanMoney(-50).str());
    EXPECT_EQ(std::string("+$20"), PrintSideBetAmount(20).str());
    EXPECT_EQ(std::string("$0"), PrintSideBetAmount(0).str());
    EXPECT_EQ(std::string("-"), PrintPositiveNumber(0).str());
    // A negative handicap is a plus handicap, so -2 is shown as "+2" and an ordinary 12 has no
    // sign.
    EXPECT_EQ(std::string("+2"), PrintHandicap(-2, true).str());
    EXPECT_EQ(std::string("12"), PrintHandicap(12, true).str());
}

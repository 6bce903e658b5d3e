// The scorecard's rows: the row record, the skins outcome of each hole, the
// tab-separated text of a row, the sorted row store and the colour of a
// cell against par.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"
#include "platform/win_types.h"

#pragma pack(push, 1)
struct PlayerScoreData {
    static constexpr int kNameSize = 18;
    static constexpr int kHoles = 72;
    static constexpr int kRounds = 4;
    // The skins handicap when no hole is completed.
    static constexpr uint8_t kNoHole = 255;

    PlayerScoreData();
    // Copies at most 17 characters, always terminated.
    void SetName(const char* text);
    // The local handicap as stored in the byte (a plus handicap is negative).
    int SignedHandicap() const { return static_cast<int8_t>(handicap); }

    char name[kNameSize];
    int16_t teamNumber;
    int32_t totalScore;
    uint8_t handicap;
    uint16_t holes[kHoles];
    uint16_t nines[kRounds][2];
    uint16_t rounds[kRounds];
    uint16_t total;
    uint8_t mulligansUsed;
    uint8_t gimmiesUsed;
    int32_t winnings;
};
#pragma pack(pop)
static_assert(sizeof(PlayerScoreData) == 201, "PlayerScoreData is packed");

namespace scorerows {

// Skins outcome codes of a hole.
constexpr uint16_t kSkinUndecided = 0;
constexpr uint16_t kSkinTied = 100;
constexpr uint16_t kSkinLost = 200;

// Strokes of holes 1..18 of one golfer (index 0 is hole 1).
using SkinsStrokes = std::vector<unsigned>;

// Fills the first 18 hole entries of the row with the skins outcome for
// golfer i of all golfers' strokes, and adds the skins won to the nines of
// round 0.
void FillSkins(const std::vector<SkinsStrokes>& strokes, int i, PlayerScoreData& row);

// Adds the adjusted strokes of holes 1..72 into the nines, rounds and total.
void SumStrokes(PlayerScoreData& row);

// What a row's text depends on besides the row.
struct RowFormat {
    int typeOfPlay = 0;
    bool useHandicap = false;
    bool sideBets = false;
    // The score text of a total against par.
    std::function<CString(int score)> scoreText;
};

// Parts of a row's text.
constexpr int kPartNames = 1;
constexpr int kPartBackNine = 2;

// The tab-separated text of a row for a round (0..3).
CString FormatRow(const PlayerScoreData& row, const RowFormat& format, int round, int parts);

// Three lists in the same order: rows (owned), texts and sort keys.
class RowStore {
public:
    // Inserts before the first greater key (after equal keys).
    void Insert(PlayerScoreData* row, const CString& text, int key);
    void Clear();
    // Takes the rows out in their order; the lists are empty afterwards.
    std::vector<std::unique_ptr<PlayerScoreData>> TakeRows();
    int Count() const { return static_cast<int>(rows.size()); }
    PlayerScoreData* Row(int i) const { return rows.at(static_cast<size_t>(i)).get(); }
    const CString& Text(int i) const { return texts.at(static_cast<size_t>(i)); }
    int Key(int i) const { return keys.at(static_cast<size_t>(i)); }
    // The texts in display order: from the head when lowToHighFirst is set,
    // else from the tail.
    std::vector<CString> DisplayTexts(bool lowToHighFirst) const;

private:
    std::vector<std::unique_ptr<PlayerScoreData>> rows;
    std::vector<CString> texts;
    std::vector<int> keys;
};

// Colours of the cells.
constexpr DWORD kUnderPar = RGB(160, 0, 0);
constexpr DWORD kOnPar = RGB(0, 0, 0);
constexpr DWORD kOverPar = RGB(0, 51, 151);

// The colour of cell index (0 name, 1 score or money, 2..10 the holes) of
// a player row on a page (0 front, 1 back); par gives a hole's par (1..18).
DWORD CellColour(int cell, const char* text, int page, const std::function<int(int hole)>& par);

// The rects of a line's cells: the first left-aligned from 5 units in to
// the line's right edge, each later one as wide as its tab stop (the rest
// of the line past the last stop).
std::vector<CRect> CellRects(const CRect& line, const std::vector<int>& stops, int cells);

// Splits a line at its tabs.
std::vector<CString> SplitCells(const char* line);

// Tab stops of the rows on the 800 x 600 screen.
std::vector<int> PlayerTabStops();

}  // namespace scorerows

#include "results/ScoreRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/GameSettings.h"
#include "results/ScoreText.h"

PlayerScoreData::PlayerScoreData() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void PlayerScoreData::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text) std::strncpy(name, text, kNameSize - 1);
}

namespace scorerows {

void FillSkins(const std::vector<SkinsStrokes>& strokes, int i, PlayerScoreData& row) {
    int carry = 0;
    for (int h = 1; h <= 18; ++h) {
        int best = 999, winner = -1;
        bool tied = true, undecided = false;
        for (size_t m = 0; m < strokes.size(); ++m) {
            unsigned s = static_cast<size_t>(h - 1) < strokes[m].size() ? strokes[m][static_cast<size_t>(h - 1)] : 0;
            if (s == 0) {
                undecided = true;
                break;
            }
            if (static_cast<int>(s) < best) {
                best = static_cast<int>(s);
                winner = static_cast<int>(m);
                tied = false;
            } else if (static_cast<int>(s) == best) {
                tied = true;
            }
        }
        // The row is packed: its fields are written by value, never through
        // a (misaligned) reference.
        uint16_t entry;
        if (undecided || strokes.empty()) {
            entry = kSkinUndecided;
        } else if (tied) {
            entry = kSkinTied;
            ++carry;
        } else if (winner == i) {
            entry = static_cast<uint16_t>(carry + 1);
            row.nines[0][h > 9 ? 1 : 0] = static_cast<uint16_t>(row.nines[0][h > 9 ? 1 : 0] + carry + 1);
            carry = 0;
        } else {
            entry = kSkinLost;
            carry = 0;
        }
        row.holes[h - 1] = entry;
    }
}

void SumStrokes(PlayerScoreData& row) {
    for (int h = 1; h <= PlayerScoreData::kHoles; ++h) {
        const int r = (h - 1) / 18, half = ((h - 1) / 9) % 2;
        row.nines[r][half] = static_cast<uint16_t>(row.nines[r][half] + row.holes[h - 1]);
    }
    int total = 0;
    for (int r = 0; r < PlayerScoreData::kRounds; ++r) {
        row.rounds[r] = static_cast<uint16_t>(row.nines[r][0] + row.nines[r][1]);
        total += row.rounds[r];
    }
    row.total = static_cast<uint16_t>(total);
}

CString FormatRow(const PlayerScoreData& row, const RowFormat& format, int round, int parts) {
    const bool skins = format.typeOfPlay == TOP_SKINS;
    const bool skills = format.typeOfPlay == TOP_SKILLS;
    round = std::clamp(round, 0, PlayerScoreData::kRounds - 1);
    const int back = (parts & kPartBackNine) ? 1 : 0;
    CString line;
    if (parts & kPartNames) {
        CString score = format.scoreText ? format.scoreText(row.totalScore) : CString("");
        CString money;
        if (skins) {
            money = results::PrintAmericanMoney(row.winnings);
        } else if (row.winnings > 0 && !format.sideBets) {
            money = results::PrintAmericanMoney(row.winnings);
        } else if (skills && row.winnings == 0) {
            money = results::PrintAmericanMoney(0);
        } else {
            money = "-";
        }
        char name[PlayerScoreData::kNameSize];
        std::memcpy(name, row.name, sizeof name);
        name[sizeof name - 1] = '\0';
        line = FormatText("%s\t%s", {name, money == "-" ? score : money});
    } else {
        line = "\t";
    }
    const int first = round * 18 + back * 9;
    for (int n = 0; n < 9; ++n) {
        const int v = row.holes[first + n];
        CString cell;
        if (skins) {
            cell = (v == kSkinTied || v == kSkinLost) ? CString(" ") : results::PrintPositiveNumber(v);
        } else if (skills) {
            cell = v == 1 ? CString("1") : (v == 5 ? CString(" ") : results::PrintPositiveNumber(v));
        } else {
            cell = results::PrintPositiveNumber(v);
        }
        line += "\t";
        line += cell;
    }
    int a, b;
    if (skills) {
        a = 0;
        for (int h = 0; h < 9; ++h) a += row.holes[h] == 1 ? 1 : 0;  // by value: the row is packed
        b = a;
    } else if (skins) {
        a = row.nines[round][back];
        b = row.total;
    } else {
        a = row.nines[round][back];
        b = row.rounds[round];
    }
    line += FormatText("\t%d\t%d", {a, b});
    if (!skins && !skills && (parts & kPartNames)) {
        if (format.useHandicap) {
            // The byte holds a signed handicap: a plus handicap adds to the net.
            const int handicap = row.SignedHandicap();
            line += FormatText(
                "\t%s\t%s", {results::PrintHandicap(handicap, true), results::PrintPositiveNumber(row.total - handicap)});
        } else {
            line += "\t-\t-";
        }
    }
    return line;
}

void RowStore::Insert(PlayerScoreData* row, const CString& text, int key) {
    size_t at = 0;
    while (at < keys.size() && keys[at] <= key) ++at;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::unique_ptr<PlayerScoreData>(row));
    texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(at), text);
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
}

void RowStore::Clear() {
    rows.clear();
    texts.clear();
    keys.clear();
}

std::vector<std::unique_ptr<PlayerScoreData>> RowStore::TakeRows() {
    std::vector<std::unique_ptr<PlayerScoreData>> out = std::move(rows);
    Clear();
    return out;
}

std::vector<CString> RowStore::DisplayTexts(bool lowToHighFirst) const {
    std::vector<CString> out = texts;
    if (!lowToHighFirst) std::reverse(out.begin(), out.end());
    return out;
}

namespace {

// The cell's leading integer; false when it does not start with one.
bool LeadingInt(const char* text, int* value) {
    if (!text) return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    *value = static_cast<int>(std::clamp(v, -100000L, 100000L));
    return true;
}

DWORD ColourOf(int v) { return v < 0 ? kUnderPar : (v > 0 ? kOverPar : kOnPar); }

}  // namespace

DWORD CellColour(int cell, const char* text, int page, const std::function<int(int hole)>& par) {
    int v = 0;
    if (cell == 1) {
        if (!LeadingInt(text, &v)) v = 0;
        return ColourOf(v);
    }
    if (cell >= 2 && cell <= 10 && text && text[0] != '-') {
        if (!LeadingInt(text, &v)) v = 0;
        return ColourOf(v - (par ? par(cell + 9 * page - 1) : 0));
    }
    return kOnPar;
}

std::vector<CRect> CellRects(const CRect& line, const std::vector<int>& stops, int cells) {
    std::vector<CRect> out;
    int x = line.left;
    for (int c = 0; c < cells; ++c) {
        const bool hasStop = static_cast<size_t>(c) < stops.size();
        if (c == 0) {
            out.emplace_back(x + 5, line.top, line.right, line.bottom);
        } else {
            out.emplace_back(x, line.top, hasStop ? x + stops[static_cast<size_t>(c)] : line.right, line.bottom);
        }
        if (hasStop) x += stops[static_cast<size_t>(c)];
    }
    return out;
}

std::vector<CString> SplitCells(const char* line) {
    std::vector<CString> out;
    std::string cell;
    for (const char* p = line ? line : ""; ; ++p) {
        if (*p == '\t' || *p == '\0') {
            out.emplace_back(cell.c_str());
            cell.clear();
            if (*p == '\0') break;
        } else {
            cell += *p;
        }
    }
    return out;
}

std::vector<int> PlayerTabStops() { return {152, 85, 33, 32, 32, 33, 32, 33, 32, 33, 39, 44, 44, 34}; }

}  // namespace scorerows

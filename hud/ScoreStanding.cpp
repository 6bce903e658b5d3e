#include "hud/ScoreStanding.h"

#include <algorithm>
#include <cstdio>

#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "hud/HudText.h"

namespace {

enum : unsigned {
    kTextNoScore = 24037,
    kTextUp = 24250,
    kTextDown = 24251,
    kTextAllSquare = 24252,
    kTextSkins = 25315,
};

CGameSettings* Settings() { return CSystemCommand().GetGameSettings(); }
int TypeOfPlay() {
    CGameSettings* s = Settings();
    return s ? s->TypeOfPlay() : 0;
}

std::string Formatted(unsigned id, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, hudtext::Text(id).c_str(), n);
    return buf;
}

// Selects the engine game the golfer plays in; false when none holds it.
bool SelectGameOf(CGameCommand& game, CPlayer* golfer, int* index) {
    const int games = game.GetNumTotalGames();
    for (int g = 0; g < games; ++g) {
        if (!game.Select(g)) continue;
        const int i = game.GetPlayerId(golfer);
        if (i >= 0) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

// The leading side's names are joined with " & ".
bool OnLeadingSide(const std::string& leaders, const std::string& name) {
    size_t from = 0;
    while (from <= leaders.size()) {
        const size_t at = leaders.find(" & ", from);
        const size_t end = at == std::string::npos ? leaders.size() : at;
        if (leaders.compare(from, end - from, name) == 0 && end - from == name.size()) return true;
        if (at == std::string::npos) break;
        from = at + 3;
    }
    return false;
}

}  // namespace

namespace standing {

bool IsMatchFormat(int top) {
    return top == TOP_FORMAT_2 || top == TOP_FORMAT_5 || top == TOP_FORMAT_10 || top == TOP_FORMAT_11 ||
           top == TOP_FORMAT_12;
}

std::string MatchText(CPlayer* golfer) {
    if (!golfer || !IsMatchFormat(TypeOfPlay())) return {};
    CGameCommand game;
    if (!SelectGameOf(game, golfer, nullptr)) return {};
    const int margin = game.GetMatchWinnerScore();
    if (margin == 0) return hudtext::Text(kTextAllSquare);
    const bool up = OnLeadingSide(game.GetMatchWinnerName(), golfer->GetName());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d %s", margin, hudtext::Text(up ? kTextUp : kTextDown).c_str());
    return buf;
}

std::string ScoreText(CPlayer* golfer) {
    if (!golfer) return {};
    const int top = TypeOfPlay();
    // A skills competition has no score against par (nor a par).
    if (top == TOP_SKILLS) return hudtext::Text(kTextNoScore);
    if (IsMatchFormat(top)) {
        const std::string match = MatchText(golfer);
        if (!match.empty()) return match;
    }
    if (top == TOP_SKINS) {
        CGameCommand game;
        int index = -1;
        if (SelectGameOf(game, golfer, &index)) return Formatted(kTextSkins, game.GetSkinsWon(index));
    }
    CString text;
    if (CGameSettings* s = Settings()) s->GetScoreText(text, golfer->RunningScore(), false);
    return static_cast<const char*>(text);
}

int HolesToPlay(CPlayer* golfer) {
    CGameSettings* s = Settings();
    if (!golfer || !s) return 0;
    int finished = golfer->CurrentHoleNumber();
    if (finished >= 1 && golfer->GetStrokesEntry(finished - 1) == 0) --finished;
    finished = std::max(finished, s->FirstHoleNumber() - 1);
    return std::max(0, s->LastHoleNumber() - finished);
}

int SkinsAtStake(CPlayer* golfer) {
    CGameCommand game;
    if (!golfer || !SelectGameOf(game, golfer, nullptr)) return 1;
    return game.GetSkinsCarried() + 1;
}

}  // namespace standing

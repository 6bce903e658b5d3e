#include "results/LeaderBoardShell.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/ButtonInfo.h"
#include "engine/CourseData.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "results/ResultsLayout.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"

namespace {

constexpr unsigned short kPanelBitmap = 12130;
constexpr unsigned short kTrackBitmap = 12131;
constexpr int kSortOrder = 12;
constexpr int kTabStops[] = {54, 149, 66, 63};
// Lines shown above the first human golfer when the list opens.
constexpr int kLinesAboveHuman = 5;

enum : unsigned {
    kTextCaption = 24000,
    kTextTitle = 24050,
    kTextRound = 24051,
    kTextPosition = 24052,
    kTextMoneyHeading = 24058,
    kTextTie = 24059,
    kTextPlayoffWon = 24116,
    kTextSimulatedPlayoffWon = 24117,
};

CPlayer* GolferOf(PlayerReference* ref) { return ref ? ref->GetPlayer() : nullptr; }

bool IsHuman(const CPlayer* p) {
    return p && (p->GetPlayerType() == PLAYERTYPE_HUMAN || p->GetPlayerType() == PLAYERTYPE_REMOTE_HUMAN ||
                 p->IsCareerPlayer());
}

// The text after a line's last tab.
CString LastCell(const CString& line) {
    const char* s = line;
    const char* tab = std::strrchr(s, '\t');
    return CString(tab ? tab + 1 : s);
}

}  // namespace

void LeaderboardData::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text) std::strncpy(name, text, kNameSize - 1);
}

namespace leaderboard {

std::vector<CString> PositionPrefixes(const std::vector<CString>& totals, bool winnerFirst) {
    std::vector<CString> out;
    const CString none("-1000");
    CString previous = none;
    int n = 0;
    int last = 0;
    for (size_t i = 0; i < totals.size(); ++i) {
        if (i == 0 && winnerFirst) {
            // The playoff winner stands alone in first place.
            out.emplace_back("1");
            n = 1;
            last = 1;
            previous = none;
            continue;
        }
        ++n;
        const CString& total = totals[i];
        const CString& next = i + 1 < totals.size() ? totals[i + 1] : none;
        if (total == previous) {
            out.push_back(FormatString(kTextTie, {last}));
        } else if (total == next) {
            last = n;
            out.push_back(FormatString(kTextTie, {n}));
        } else {
            last = n;
            out.push_back(FormatText("%d", {n}));
        }
        previous = total;
    }
    return out;
}

CString LineName(const char* line) {
    const char* first = line ? std::strchr(line, '\t') : nullptr;
    if (!first) return CString("");
    const char* second = std::strchr(first + 1, '\t');
    std::string name = second ? std::string(first + 1, second) : std::string(first + 1);
    return CString(name.c_str());
}

}  // namespace leaderboard

CLeaderBoardShell::CLeaderBoardShell(bool game)
    : CGameScreen(CShellManager().GetAppShell(), results::ScreenRect()),
      fromGame(game),
      season(0),
      career(0),
      panel(*this, CPoint(200, 100), kSortOrder) {
    settings = CSystemCommand().GetGameSettings();
    scale = panel.Scale();
    if (!settings) return;
    const int top = settings->TypeOfPlay();
    lowFirst = !(top == TOP_FORMAT_3 || top == TOP_FORMAT_6);
    CGameSettings::PlayerArray* selected = settings->GetSelectedPlayers();
    for (int i = 0; i < selected->GetSize() && static_cast<int>(humanNames.size()) < kMaxHumans; ++i) {
        CPlayer* p = GolferOf(selected->GetAt(i));
        if (IsHuman(p)) humanNames.emplace_back(p->GetName());
    }
    season.Select(0);
    season.SelectTournament(settings->TournamentEvent());
    career.Select(0);
    career.SelectEvent(settings->TournamentEvent());
    if (CourseInfoC* info = settings->GetCourseInfo()) courseName = info->GetName();
}

CLeaderBoardShell::~CLeaderBoardShell() {
    if (overlayTold) results::TellOverlay(false);
}

bool CLeaderBoardShell::IsHumanName(const char* name) const {
    for (const CString& h : humanNames)
        if (strcasecmp(h, name) == 0) return true;
    return false;
}

void CLeaderBoardShell::SettleLeadTie() {
    if (!settings) return;
    CGameSettings::PlayerArray* selected = settings->GetSelectedPlayers();
    const bool lowToHigh = settings->ScoreLowToHigh();
    const int watch = settings->WatchGroup();
    std::vector<CPlayer*> tie;
    bool tied = false;
    bool watchedInTie = false;
    int leading = 0;
    CTeam* leadingTeam = nullptr;
    for (int i = selected->GetSize() - 1; i >= 0; --i) {
        CPlayer* g = GolferOf(selected->GetAt(i));
        if (!g) continue;
        if (tie.empty()) {
            tie.push_back(g);
            watchedInTie = g->Pairing(-1) == watch;
            leading = g->RunningScore();
            leadingTeam = g->GetTeam();
            continue;
        }
        int d = g->RunningScore() - leading;
        if (!lowToHigh) d = -d;
        if (d < 0) {
            tied = false;
            tie.assign(1, g);
            watchedInTie = g->Pairing(-1) == watch;
            leading = g->RunningScore();
            leadingTeam = g->GetTeam();
        } else if (d == 0 && (g->GetTeam() != leadingTeam || !leadingTeam)) {
            tied = true;
            tie.push_back(g);
            if (g->Pairing(-1) == watch) watchedInTie = true;
        }
    }
    // A tie of the watched pairing goes to the real playoff.
    if (!tied || watchedInTie) return;
    CPlayer* winner = tie[static_cast<size_t>(random(static_cast<int>(tie.size())))];
    playoffWinner = winner->GetName();
    announceWinner = true;
    settings->SuddenDeathWasSimulated(true);
    if (season.IsValidSeason()) {
        season.TournamentSimulateSuddenDeath(winner->GetName());
    } else if (career.IsValidCareer()) {
        career.EventSimulateSuddenDeath(winner->GetTeam());
    }
}

void CLeaderBoardShell::Start() {
    platform::ReportScriptMark("screen Leaderboard");
    // Counted too: a script waits for each board between the holes of a round.
    static int shown = 0;
    platform::ReportScriptMark("screen Leaderboard " + std::to_string(++shown));
    if (!settings) {
        OnCancel();
        return;
    }
    if (endOfRound && settings->SuddenDeath()) SettleLeadTie();
    if (settings->WatchGroup() == -1) {
        OnCancel();
        return;
    }
    showMoney = (season.IsValidSeason() && season.IsTournamentCompleted() && season.TournamentPrizesPurse() != 0) ||
                (career.IsValidCareer() && career.IsEventCompleted() && career.EventPrizesPurse() != 0);
    // Rows given before Start take the money column and the playoff winner
    // into account.
    if (!rows.empty()) {
        std::vector<std::unique_ptr<LeaderboardData>> given = std::move(rows);
        ClearRows();
        for (auto& row : given) AddRow(row.release());
    }
    if (announceWinner) {
        const unsigned id = settings->InSuddenDeath() ? kTextPlayoffWon : kTextSimulatedPlayoffWon;
        CErrorCommand().Show(FormatString(id, {playoffWinner}), kTextCaption, MB_OK);
    }
    ShowStandard(autoCloseMs < 0, 0);
    results::TellOverlay(true);
    overlayTold = true;

    panel.ShowBitmap(kPanelBitmap);

    const UINT single = DT_VCENTER | DT_SINGLELINE;
    panel.AddText(GetString(kTextTitle), panel.Rect(15, 6, 385, 34), 18, DT_LEFT | single, "Arial");
    panel.AddText(courseName, panel.Rect(10, 36, 390, 56), 14, DT_CENTER | single, "Arial");
    int round = settings->TournamentRound();
    // An out-of-table round is put back to 0; the line still names it.
    if (round < 0 || round > 6) settings->TournamentRound(0);
    roundLine = round != 0 ? FormatText("%s %d", {GetString(kTextRound), round}) : CString("");
    panel.AddText(roundLine, panel.Rect(10, 58, 390, 78), 14, DT_CENTER | single, "Arial");
    int x = 10;
    for (int c = 0; c < 5; ++c) {
        const int width = c < 4 ? kTabStops[c] : 380 - x;
        unsigned id = kTextPosition + static_cast<unsigned>(c);
        if (c == 2 && showMoney) id = kTextMoneyHeading;
        panel.AddText(GetString(id), panel.Rect(x, 84, x + width, 104), 12, (c == 1 ? DT_LEFT : DT_CENTER) | single,
                      nullptr);
        x += width;
    }

    listInfo = results::MakeListInfo(panel.Rect(10, 108, 372, 108 + 11 * results::kLineSpacing), scale, kTabStops);
    list = panel.AddList(listInfo.get(), kListSelect, kTrackBitmap);
    if (betweenHoles) list->EnableScrollBar(false);

    button = panel.AddButton(panel.Rect(150, 362, 250, 386), kContinue, kContinue, labelInfo, buttonInfo);
    if (autoCloseMs >= 0) HideControl(button);

    BuildRows();
    RefreshRows();
    // The board as it opens, a line a row (position, name, thru, round, total).
    TypedDebugStrings* log = TypedDebugStrings::GetInstance();
    if (list && log->IsEnabled(DEBUG_SCORECARD)) {
        const ListBoxInfo* info = list->GetListInfo();
        for (int i = 0; i < info->LineCount(); ++i)
            log->Log(DEBUG_SCORECARD, "Leaderboard: %s\n", static_cast<const char*>(info->Line(i)));
    }
    PlayAnimations();
    clock.Stamp(0);
}

void CLeaderBoardShell::ClearRows() {
    rows.clear();
    texts.clear();
    keys.clear();
}

void CLeaderBoardShell::BuildRows() {
    if (!fromGame || !settings || settings->WatchGroup() == -1) return;
    ClearRows();
    CGameCommand game;
    const int games = game.GetNumTotalGames();
    for (int gi = 0; gi < games; ++gi) {
        if (!game.Select(gi)) continue;
        const int golfers = game.GetNumPlayers();
        for (int i = 0; i < golfers; ++i) {
            CPlayer* p = game.GetPlayer(i);
            if (!p || p->IsQuitter()) continue;
            auto row = std::make_unique<LeaderboardData>();
            row->SetName(p->GetName());
            if (showMoney) {
                if (season.IsValidSeason()) {
                    season.SelectPlayer(row->name);
                    row->holeOrMoney = season.PlayerResultsMoney();
                } else {
                    career.SelectPlayer(row->name);
                    row->holeOrMoney = career.PlayerResultsMoney();
                }
            } else {
                int hole = p->CurrentHoleNumber();
                if (p->GetStrokesEntry(hole - 1) == 0) --hole;
                row->holeOrMoney = hole;
            }
            row->roundScore = p->InScore() + p->OutScore();
            row->totalScore = p->RunningScore();
            AddRow(row.release());
        }
    }
}

void CLeaderBoardShell::AddRow(LeaderboardData* raw) {
    std::unique_ptr<LeaderboardData> row(raw);
    if (!row) return;
    row->name[LeaderboardData::kNameSize - 1] = '\0';
    CString third, round, total;
    if (showMoney) {
        const int money = row->holeOrMoney;  // a packed field: copied, never bound by reference
        PrintAmericanMoney(third, static_cast<unsigned>(std::max(money, 0)));
    } else {
        PrintHoleNumber(third, row->holeOrMoney, settings ? settings->FirstHoleNumber() : 1,
                        settings ? settings->LastHoleNumber() : 18);
    }
    PrintStrokeScore(round, row->roundScore);
    PrintStrokeScore(total, row->totalScore);
    CString text = FormatText("\t%s\t%s\t%s\t%s", {row->name, third, round, total});
    int key = row->totalScore;
    if (announceWinner && strcasecmp(row->name, playoffWinner) == 0) key += lowFirst ? -1 : 1;
    const bool human = IsHumanName(row->name);
    size_t at = 0;
    while (at < keys.size() && !(keys[at] > key || (human && keys[at] == key))) ++at;
    rows.insert(rows.begin() + static_cast<long>(at), std::move(row));
    texts.insert(texts.begin() + static_cast<long>(at), text);
    keys.insert(keys.begin() + static_cast<long>(at), key);
}

void CLeaderBoardShell::RefreshRows() {
    if (!list || !settings || settings->WatchGroup() == -1) return;
    ListBoxInfo* info = list->GetListInfo();
    const int top = info->GetTopLine();
    info->SetText("");
    std::vector<CString> order(texts);
    if (!lowFirst) std::reverse(order.begin(), order.end());
    std::vector<CString> totals;
    for (const CString& t : order) totals.push_back(LastCell(t));
    std::vector<CString> prefixes = leaderboard::PositionPrefixes(totals, announceWinner);
    std::vector<int> humanLines;
    for (size_t i = 0; i < order.size(); ++i) {
        CString line = prefixes[i] + order[i];
        info->AddString(line);
        if (humanLines.size() < humanNames.size() && IsHumanName(leaderboard::LineName(line)))
            humanLines.push_back(static_cast<int>(i));
    }
    info->SetSelection(-1, false);
    for (int line : humanLines) info->selected.Add(static_cast<UINT>(line));
    if (!scrolledOnce && !humanLines.empty()) {
        info->TopLine(std::max(humanLines.front() - kLinesAboveHuman, 0));
        scrolledOnce = true;
    } else {
        info->TopLine(top);
    }
    list->UpdateScrollBar();
}

bool CLeaderBoardShell::Update() {
    const int state = GetState();
    if (state == 1) {
        BuildRows();
        RefreshRows();
    } else if (results::CloseDue(state, kContinue, autoCloseMs, clock)) {
        OnCancel();
    }
    return CDialogScreen::Update();
}

bool CLeaderBoardShell::OnKey(const KeyInput* input) {
    return results::OnListKey(*this, input, list, kContinue) || CDialogScreen::OnKey(input);
}

CButtonShell* CLeaderBoardShell::DefaultButton() {
    return button && button->IsShown() && !button->IsDisabled() ? button : nullptr;
}

bool CLeaderBoardShell::OnMessage(const MessageInput* input) {
    if (input && input->message == SHELLMSG_SHOT_SCREEN_CLOSED) PushState(kContinue);
    return false;
}

unsigned CLeaderBoardShell::GetLayer() { return results::ResultLayer(CDialogScreen::GetLayer()); }

bool CLeaderBoardShell::OnCancel() {
    if (closed) return true;
    closed = true;
    if (endOfRound) SetResult(APPSHELL_END_OF_ROUND_SCORES);
    PostState(-1);
    return true;
}

// The tournament leaderboard: every golfer of every pairing with position,
// name, hole reached (or event money), round score and total; human golfers
// highlighted. The lobby shows its room's players on it too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CareerCommand.h"
#include "engine/ListBoxInfo.h"
#include "engine/SeasonCommand.h"
#include "engine/StampClock.h"
#include "platform/mfc_string.h"
#include "results/ResultsLayout.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CGameSettings;
class CListBoxShell;
class CPushButtonShell;
class TextInfo;

#pragma pack(push, 1)
struct LeaderboardData {
    static constexpr int kNameSize = 18;
    LeaderboardData() = default;
    // Copies at most 17 characters, always terminated.
    void SetName(const char* text);

    char name[kNameSize] = {};
    int32_t totalScore = 0;
    int32_t roundScore = 0;
    int32_t golferIndex = 0;
    int32_t holeOrMoney = 0;
};
#pragma pack(pop)
static_assert(sizeof(LeaderboardData) == 34, "LeaderboardData is packed");

namespace leaderboard {

// The position prefixes of rows whose total texts are given in the order
// they are listed. winnerFirst: the first row is a playoff winner ("1").
// Tied rows show the tie text (24059) with their shared position.
std::vector<CString> PositionPrefixes(const std::vector<CString>& totals, bool winnerFirst);

// The name of a listed line: the text between its first and second tab.
CString LineName(const char* line);

}  // namespace leaderboard

class CLeaderBoardShell : public CGameScreen {
public:
    static constexpr int kContinue = 24057;
    static constexpr int kListSelect = 24052;
    static constexpr int kMaxHumans = 8;

    explicit CLeaderBoardShell(bool fromGame);
    ~CLeaderBoardShell() override;

    void Start() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    // Enter presses Continue.
    CButtonShell* DefaultButton() override;
    unsigned GetLayer() override;
    bool OnOK() override { return OnCancel(); }
    bool OnCancel() override;

    // Before Start.
    void SetBetweenHoles(bool on) { betweenHoles = on; }
    void SetEndOfRound() { endOfRound = true; }
    void SetAutoCloseTime(int seconds) { autoCloseMs = seconds * 1000; }
    // The line under the title (the lobby puts its room's name there).
    void SetCourseName(const CString& name) { courseName = name; }

    // Formats the row and inserts it at its sorted place; takes ownership.
    void AddRow(LeaderboardData* row);
    void BuildRows();
    void RefreshRows();
    // A lead tie outside the watched pairing is settled at random.
    void SettleLeadTie();

    // Looks for tests and owners.
    bool IsEndOfRound() const { return endOfRound; }
    bool IsBetweenHoles() const { return betweenHoles; }
    bool IsFromGame() const { return fromGame; }
    bool ShowsMoney() const { return showMoney; }
    bool AnnouncesWinner() const { return announceWinner; }
    const CString& GetPlayoffWinner() const { return playoffWinner; }
    const std::vector<CString>& RowTexts() const { return texts; }
    const std::vector<int>& RowKeys() const { return keys; }
    const std::vector<CString>& HumanNames() const { return humanNames; }
    const CString& GetCourseName() const { return courseName; }
    const CString& GetRoundLine() const { return roundLine; }
    CListBoxShell* GetList() const { return list; }
    CPushButtonShell* GetContinue() const { return button; }
    AnimatedText* GetText(int i) const {
        return i >= 0 && i < static_cast<int>(panel.Texts().size()) ? panel.Texts()[i] : nullptr;
    }

private:
    bool IsHumanName(const char* name) const;
    void ClearRows();

    CGameSettings* settings = nullptr;
    float scale = 1.0f;
    bool fromGame;
    bool endOfRound = false;
    bool betweenHoles = false;
    int autoCloseMs = -1;
    bool overlayTold = false;  // the HUD was told this screen covers it
    StampClock clock;
    bool lowFirst = true;
    bool showMoney = false;
    bool closed = false;
    CString playoffWinner;
    bool announceWinner = false;
    std::vector<CString> humanNames;
    SeasonCommand season;
    CareerCommand career;
    CString courseName;
    CString roundLine;

    std::vector<std::unique_ptr<LeaderboardData>> rows;
    std::vector<CString> texts;
    std::vector<int> keys;
    bool scrolledOnce = false;

    std::unique_ptr<ListBoxInfo> listInfo;
    CListBoxShell* list = nullptr;
    std::unique_ptr<ButtonInfo> buttonInfo;
    std::unique_ptr<TextInfo> labelInfo;
    CPushButtonShell* button = nullptr;
    // Last: its texts and pictures go first.
    results::Panel panel;
};

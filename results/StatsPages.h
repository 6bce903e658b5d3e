// The record book's statistics pages: one golfer's lifetime statistics, the
// installed courses' statistics and the season files' statistics.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/PlayerReference.h"
#include "engine/SeasonCommand.h"
#include "engine/Stats.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"
#include "shell/TabShell.h"

class AnimatedText;
class CAnimatedControlShell;
class CListBoxShell;
class CRadioButtonShell;
class CButtonShell;
class ButtonInfo;
class ComboBoxInfo;
class ComboBoxShell;
class ListBoxInfo;
class ShowAnimate;
class TextInfo;

namespace statspages {

// The kind answers the golfer list needs.
bool IsExcludedKind(const CPlayer* p);     // computer groups are no golfers
bool ShowsAliasWithName(const CPlayer* p);  // local human and career golfers
// The row text of a golfer: "alias / name" or "name".
CString GolferRowText(const CPlayer* p);
// Unit and rounding of a course length in inches (yards, or metres when metric).
bool InMetric();
float StandardizeDistance(float inches);
// A score against par: "E", "+3", "-2".
CString PrintStrokeScore(int score);

// The rows of the three pages, built from the engine's records.
std::vector<CString> OverallValues(const CPlayer& golfer);  // 24: twelve left, twelve right
std::vector<CString> CourseValues(const CourseStats& stats);  // 13
// Loads a course's statistics file (named as for CourseStats::Load); a
// missing one, or a damaged one (named to the player and set aside), leaves
// the statistics cleared. True when the file was read.
bool LoadCourseStats(CourseStats& stats, const char* file);
std::vector<CString> SeasonStatRows(SeasonCommand& season);   // seven, for the selected golfer
std::vector<CString> SeasonResultRows(SeasonCommand& season);
// Ranking view 1..4: the rows in ascending rank, places by position.
std::vector<CString> SeasonRankingRows(SeasonCommand& season, int view);

// End of a round: a skills game's winnings go into each golfer's lifetime
// statistics, then every local golfer's file is written with them, so the
// overall page shows the round after the next start.
void KeepRoundStats();

}  // namespace statspages

// Shared parts of the three pages: pictures, texts and controls that live in
// the owner screen while the page is active.
class StatsPageBase : public TabShell {
public:
    StatsPageBase(CDialogScreen* owner, const RECT& bounds);
    ~StatsPageBase() override;

protected:
    ShowAnimate* MakePicture(int bitmap, int x, int y);
    AnimatedText* MakeText(UINT id, const CRect& r, int size, bool bold, UINT format = 0);
    AnimatedText* MakeText(const char* text, const CRect& r, int size, bool bold, UINT format = 0);
    // A hidden Arial text drawn from info, both kept by the page.
    AnimatedText* KeepText(TextInfo* info, int size, bool bold);
    CListBoxShell* MakeList(const CRect& r, int code, bool selectable, int lineSpacing,
                            std::initializer_list<unsigned> tabStops, UINT extraFormat = 0);
    ComboBoxShell* MakeCombo(const CRect& r, int rows, int code, unsigned short up, unsigned short down,
                             unsigned short frame, int status);
    // Releases every control made here (detached from the owner screen first).
    void ReleaseAll();
    // Shows every part made here (its controls put on the owner screen), or hides them.
    void ShowParts();
    void HideParts();

    std::vector<ShowAnimate*> pictures;
    std::vector<AnimatedText*> texts;
    std::vector<CAnimatedControlShell*> controls;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};

// A page that shows the statistics of the line selected in one list: its
// parts and the selected line's values when it opens, the values again
// whenever the list (listCode) changes its selection.
class ListStatsPage : public StatsPageBase {
public:
    bool Activate() override;
    bool Deactivate() override;
    bool Update() override;

protected:
    ListStatsPage(CDialogScreen* owner, const RECT& bounds, int listCode);
    // Shows the values of the line selected now.
    virtual void ShowSelected() = 0;

private:
    int listCode;
};

class OverallTab : public ListStatsPage {
public:
    static constexpr int kPlayerListCode = 26508;
    static constexpr int kValueCode = 26411;

    OverallTab(CDialogScreen* owner, const RECT& bounds, CString recordBookPlayer);
    ~OverallTab() override;

    void FillPlayerList();
    void ShowPlayerStats(int row);
    static bool IsSelectedPlayerName(const char* name);

    const CString& GetPlayerName() const { return recordBookPlayer; }
    int GetInitialRow() const { return initialRow; }
    int NumGolfers() const { return static_cast<int>(golfers.size()); }
    PlayerReference* GetGolfer(int row) const;
    bool OwnsGolfer(const PlayerReference* ref) const;
    ComboBoxShell* GetPlayerList() const { return playerList; }
    CListBoxShell* GetValueList(int side) const { return side == 0 ? leftValues : rightValues; }

private:
    void ShowSelected() override;
    void GatherGolfers();

    CString recordBookPlayer;
    int initialRow = 0;
    // Row order; the game settings own their entries, ownedGolfers the career files'.
    std::vector<PlayerReference*> golfers;
    std::vector<std::unique_ptr<PlayerReference>> ownedGolfers;
    std::unique_ptr<ComboBoxInfo> comboRecord;
    ComboBoxShell* playerList = nullptr;
    CListBoxShell* leftLabels = nullptr;
    CListBoxShell* leftValues = nullptr;
    CListBoxShell* rightLabels = nullptr;
    CListBoxShell* rightValues = nullptr;
};

class CourseTab : public ListStatsPage {
public:
    static constexpr int kCourseListCode = 26531;

    CourseTab(CDialogScreen* owner, const RECT& bounds);
    ~CourseTab() override;

    void FillCourseList();
    void LoadCourseStats(int row);
    void ShowCourseStats(int row);

    CListBoxShell* GetCourseList() const { return courseList; }
    CListBoxShell* GetValueList() const { return values; }
    const CourseStats& GetStats() const { return stats; }

private:
    void ShowSelected() override;

    CourseStatsData record{};
    CourseStats stats;
    CListBoxShell* courseList = nullptr;
    CListBoxShell* labels = nullptr;
    CListBoxShell* values = nullptr;
};

class SeasonTab : public StatsPageBase {
public:
    static constexpr int kSeasonListCode = 101;
    static constexpr int kPlayerListCode = 102;
    static constexpr int kFirstViewCode = 26500;
    static constexpr int kViews = 6;

    SeasonTab(CDialogScreen* owner, const RECT& bounds);
    ~SeasonTab() override;

    bool Activate() override;
    bool Deactivate() override;
    bool Update() override;

    void FillSeasonList();
    void OnSeasonSelected();
    bool LoadSeason(const char* name);
    void SelectView(int view);
    void ShowView();
    void HideView();
    void FillPlayerStats();
    void FillTournamentResults();

    int GetView() const { return view; }
    SeasonCommand& GetSeason() { return season; }
    ComboBoxShell* GetSeasonList() const { return seasonList; }
    ComboBoxShell* GetPlayerList() const { return playerList; }
    CListBoxShell* GetStatsList() const { return statsList; }
    CListBoxShell* GetRankingList() const { return rankingList; }
    CListBoxShell* GetResultsList() const { return resultsList; }
    int GetPanelBitmap(int i) const { return panelBitmap[i]; }

private:
    // The texts and lists a view shows.
    std::vector<AnimatedText*> ViewTexts(int v) const;
    std::vector<CAnimatedControlShell*> ViewControls(int v) const;
    int SelectedPlayer() const;

    SeasonCommand season;
    int view = 0;
    int panelBitmap[2] = {};
    std::unique_ptr<ComboBoxInfo> seasonRecord;
    std::unique_ptr<ComboBoxInfo> playerRecord;
    ComboBoxShell* seasonList = nullptr;
    ComboBoxShell* playerList = nullptr;
    CRadioButtonShell* viewButtons[kViews] = {};
    CButtonShell* viewGroup = nullptr;
    CListBoxShell* resultsList = nullptr;
    CListBoxShell* rankingList = nullptr;
    CListBoxShell* statsList = nullptr;
    AnimatedText* seasonLabel = nullptr;
    AnimatedText* playerLabel = nullptr;
    std::vector<AnimatedText*> statHeaders;
    std::vector<AnimatedText*> rankHeaders;  // the fourth changes with the view
    std::vector<AnimatedText*> resultHeaders;
    ShowAnimate* panels[2] = {};
};

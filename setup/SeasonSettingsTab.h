// Season page of the game setup screen: the season files, the details of
// the selected season, and New, Edit, Delete, Reset and Finish.
#pragma once

#include "engine/SeasonCommand.h"
#include "setup/BasicTabs.h"
#include "setup/SeasonSelectionMemory.h"

class AnimatedText;
class CListBoxShell;
class CPushButtonShell;
class GameSetupShell;
class ListBoxInfo;
class ButtonInfo;

class CSeasonSettingsTab : public BasicSettingsPage {
public:
    enum Code {
        kList = 1493,
        kDelete = 29618,
        kNew = 29619,
        kEdit = 29620,
        kReset = 29621,
        kFinish = 29622,
    };
    enum Button { kNewButton, kEditButton, kDeleteButton, kResetButton, kFinishButton, kButtons };
    enum Line { kTournamentLine, kRoundLine, kEventTypeLine, kEligibilityLine, kPurseLine, kCourseLine, kLines };

    CSeasonSettingsTab(GameSetupShell* owner, const RECT& bounds);
    ~CSeasonSettingsTab() override;
    void Start() override;
    bool Activate() override;
    bool Update() override;

    void FillSeasonList();
    void ShowSeasonDetails();
    void DeleteSeason();
    void ResetSeason();
    void FinishTournament();

    CListBoxShell* GetList() const { return list; }
    CPushButtonShell* GetButton(Button b) const { return buttons[b]; }
    AnimatedText* GetLine(Line l) const { return lines[l]; }
    SeasonCommand& GetSeason() { return season; }

private:
    void SetLine(Line l, const CString& text);
    bool LoadSelected();
    // The save box for the season file.
    void SaveFailed();

    AnimatedText* lines[kLines] = {};
    CPushButtonShell* buttons[kButtons] = {};
    CListBoxShell* list = nullptr;
    ListBoxInfo* listInfo = nullptr;
    std::vector<ButtonInfo*> buttonInfos;
    SeasonCommand season;
    SeasonSelectionMemory selection;
};

// The game setup screen: the game-type list and the settings, rules and
// side-games pages of the chosen type; Forward leads on to who's playing,
// the course settings (network games) or Play Now.
#pragma once

#include "platform/mfc_geometry.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class CButtonShell;
class CGameSettings;
class CListBoxShell;
class CNoSettingsTab;
class CPracticeSettingsTab;
class CRadioButtonShell;
class CSeasonSettingsTab;
class CSideGamesTab;
class CSkillsAdvancedTab;
class CSkinsAdvancedTab;
class CStandardAdvancedTab;
class CStandardSettingsTab;
class ListBoxInfo;
class ShowAnimate;
class TabShell;
class TextInfo;
class ButtonInfo;

class GameSetupShell : public CFwdBkScreenAnim {
public:
    // Codes of the list and the tab buttons.
    static constexpr int kListCode = 29601;
    static constexpr int kSettingsTab = 29610;
    static constexpr int kRulesTab = 29611;
    static constexpr int kSideGamesTab = 29612;
    static constexpr int kRows = 17;
    // The game type and type of play of a list row; kKept: the network game
    // type when the settings are a network game, else PLAYGOLF_STANDARD;
    // -1 type of play: unchanged.
    static constexpr int kKept = 0;
    struct Row {
        int listText;
        int gameType;
        int typeOfPlay;
        int description;  // 0: none
    };
    static const Row kRowTable[kRows];

    explicit GameSetupShell(CGolfShell* owner);
    ~GameSetupShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    // Up and Down choose the game-type row; Left and Right the tab.
    bool OnKey(const KeyInput* input) override;

    void SetSideGamesAvailable(bool available);
    void UpdateRegulation();
    void AcceptSeasonChoice();
    bool IsAccepted() const { return accepted; }

    void SelectRowFromSettings();
    void UpdatePagesForRow();
    void ApplyGameType();
    bool OpponentsAllowed() const;
    void ShowSettingsPage();
    void ShowRulesPage();
    void ShowSideGamesPage();
    bool PrepareSeasonRound();

    int GetSelectedRow() const { return selectedRow; }
    TabShell* GetCurrentPage() const { return currentPage; }
    CListBoxShell* GetList() const { return list; }
    CRadioButtonShell* GetTabButton(int code) const;
    int GetTabStripBitmap() const { return stripBitmap; }
    CGameSettings* GetSettings() const { return settings; }
    CSeasonSettingsTab* GetSeasonPage() const { return seasonPage; }
    CPracticeSettingsTab* GetPracticePage() const { return practicePage; }
    CNoSettingsTab* GetNoSettingsPage() const { return noSettingsPage; }
    CStandardSettingsTab* GetStandardPage() const { return standardPage; }
    CStandardAdvancedTab* GetStandardRulesPage() const { return standardRulesPage; }
    CSkinsAdvancedTab* GetSkinsRulesPage() const { return skinsRulesPage; }
    CSkillsAdvancedTab* GetSkillsRulesPage() const { return skillsRulesPage; }
    CSideGamesTab* GetSideGamesPage() const { return sideGamesPage; }

private:
    void ReleasePages();
    void ShowPage(TabShell* page, int strip);
    void SetStrip(int bitmap);
    ShowAnimate* MakePicture(int bitmap, int x, int y);
    AnimatedText* MakeText(UINT textId, const CRect& rect, int fontSize);
    CRadioButtonShell* MakeTabButton(int code, const CRect& rect, int statusText);
    void SetTabButton(CRadioButtonShell* button, bool enabled, bool down);
    bool IsNetworkGame() const;

    CGameSettings* settings = nullptr;
    AnimatedText* title = nullptr;
    AnimatedText* listLabel = nullptr;
    ShowAnimate* leftPicture = nullptr;
    ShowAnimate* rightPicture = nullptr;
    ShowAnimate* tabStrips[3] = {};  // settings, rules, side games
    ShowAnimate* pageFrame = nullptr;
    CListBoxShell* list = nullptr;
    CRadioButtonShell* settingsButton = nullptr;
    CRadioButtonShell* rulesButton = nullptr;
    CRadioButtonShell* sideGamesButton = nullptr;
    CButtonShell* tabGroup = nullptr;
    CSeasonSettingsTab* seasonPage = nullptr;
    CPracticeSettingsTab* practicePage = nullptr;
    CNoSettingsTab* noSettingsPage = nullptr;
    CStandardSettingsTab* standardPage = nullptr;
    CStandardAdvancedTab* standardRulesPage = nullptr;
    CSkinsAdvancedTab* skinsRulesPage = nullptr;
    CSkillsAdvancedTab* skillsRulesPage = nullptr;
    CSideGamesTab* sideGamesPage = nullptr;
    int selectedRow = -1;
    TabShell* currentPage = nullptr;
    bool accepted = false;
    int stripBitmap = 0;

    ListBoxInfo* listInfo = nullptr;
    TextInfo* titleInfoText = nullptr;
    TextInfo* listLabelInfo = nullptr;
    TextInfo* tabLabels[3] = {};
    ButtonInfo* tabInfos[3] = {};
};

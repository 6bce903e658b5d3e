// The settings pages of the game setup screen: none (Play Now), practice
// (which practice) and standard (opponents, holes, mulligans, gimmes and the
// tournament ambience of every scoring format).
#pragma once

#include <vector>

#include "engine/GameSettings.h"
#include "platform/mfc_geometry.h"
#include "shell/TabShell.h"

class AnimatedText;
class CButtonShell;
class CheckBoxShell;
class ComboBoxInfo;
class ComboBoxShell;
class GameSetupShell;
class ShowAnimate;
class TextInfo;

// Texts and the picture every basic page shows.
class BasicSettingsPage : public TabShell {
public:
    BasicSettingsPage(GameSetupShell* owner, CGameSettings* settings, const RECT& bounds);
    ~BasicSettingsPage() override;

    GameSetupShell* GetSetupScreen() const { return setup; }
    AnimatedText* GetHeading() const { return heading; }
    AnimatedText* GetDescription() const { return description; }
    // Shows the texts, picture and controls while the screen's animations wait.
    bool Activate() override;
    bool Deactivate() override;

protected:
    AnimatedText* MakeText(UINT textId, const CRect& rect, int fontSize);
    ShowAnimate* MakePicture(int bitmapId, int x, int y, float scale = 1.0f);
    // Shows (on) or hides the page's texts and picture, in their order.
    void ShowPictures(bool on);
    void AttachControls();
    void HideControls();

    GameSetupShell* setup;
    CGameSettings* settings;
    AnimatedText* heading = nullptr;
    AnimatedText* description = nullptr;
    ShowAnimate* picture = nullptr;
    std::vector<Animate*> shown;          // in showing order
    std::vector<TextInfo*> infos;
    std::vector<CAnimatedControlShell*> controls;  // in showing order
};

class CNoSettingsTab : public BasicSettingsPage {
public:
    CNoSettingsTab(GameSetupShell* owner, CGameSettings* settings, const RECT& bounds);
    void Start() override;
};

class CPracticeSettingsTab : public BasicSettingsPage {
public:
    static constexpr int kButtons = 4;
    CPracticeSettingsTab(GameSetupShell* owner, CGameSettings* settings, const RECT& bounds);
    void Start() override;
    bool Update() override;

    CheckBoxShell* GetButton(int i) const { return i >= 0 && i < kButtons ? buttons[i] : nullptr; }

private:
    CheckBoxShell* buttons[kButtons] = {};
    CButtonShell* group = nullptr;
};

class CStandardSettingsTab : public BasicSettingsPage {
public:
    // List codes (also the label texts).
    static constexpr int kAmbience = 29639;
    static constexpr int kOpponents = 29640;
    static constexpr int kHoles = 29641;
    static constexpr int kMulligans = 29642;
    static constexpr int kGimmes = 29643;
    enum List { kOpponentsList, kHolesList, kMulligansList, kGimmesList, kLists };

    CStandardSettingsTab(GameSetupShell* owner, CGameSettings* settings, const RECT& bounds);
    ~CStandardSettingsTab() override;
    void Start() override;
    bool Update() override;

    void EnableOpponents(bool enable) { EnableRow(kOpponentsList, enable); }
    void EnableHoles(bool enable) { EnableRow(kHolesList, enable); }
    // The greyed Holes box of a game that picks its own holes (a shootout
    // plays nine) shows that choice; enabling the row brings the rows back.
    void ShowFixedHoles(UINT textId);
    void EnableMulligans(bool enable) { EnableRow(kMulligansList, enable); }
    void EnableGimmes(bool enable) { EnableRow(kGimmesList, enable); }
    void SetDescription(UINT textId);
    // Forward: the chosen group to the selected players, the others back
    // to the available players.
    void CommitOpponents();
    // Back: the group that was selected at the start goes back there.
    void RestoreOpponents();
    void ApplyHoles();

    // The setting of a list row (toSetting) or the row of a setting, for
    // the mulligans and gimmes lists; -1 for a value outside the list.
    static int ConvertSetting(int listCode, int value, bool toSetting);

    ComboBoxShell* GetList(List which) const { return lists[which]; }
    CheckBoxShell* GetAmbienceBox() const { return ambience; }
    const std::vector<PlayerReference*>& GetGroups() const { return groups; }
    PlayerReference* GetStartingGroup() const { return startingGroup; }
    static int GetRememberedRow(List which) { return rememberedRows[which]; }
    static void ForgetRememberedRows();

private:
    void EnableRow(List which, bool enable);
    void MakeList(List which, const CRect& closed, const CRect& open, unsigned short dropUp, unsigned short dropDown,
                  unsigned short frame, int statusText);
    void FillOpponents();
    void SelectRowQuietly(List which, int row);
    // The five hole rows, and one more shown while the row is greyed.
    void FillHoleRows(UINT extraRow = 0);
    bool showsFixedHoles = false;
    int Row(List which);

    static inline int rememberedRows[kLists] = {};
    static const int kCodes[kLists];

    AnimatedText* labels[kLists] = {};
    ComboBoxShell* lists[kLists] = {};
    ComboBoxInfo* listInfos[kLists] = {};
    CheckBoxShell* ambience = nullptr;
    std::vector<PlayerReference*> groups;
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    CGameSettings::PlayerArray* availablePlayers = nullptr;
    PlayerReference* startingGroup = nullptr;
};

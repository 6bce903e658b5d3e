// The golfer selection screen: available golfers on the left, the golfers of
// the game on the right, and a panel about the golfer last selected where its
// kind, tee, ability and control method are changed in place. Derived screens
// hand it the two golfer arrays and decide who may join the game.
#pragma once

#include <memory>
#include <vector>

#include "engine/PlayerReference.h"
#include "engine/ListBoxInfo.h"
#include "players/FilePicture.h"
#include "platform/mfc_string.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class ButtonInfo;
class CButtonShell;
class CGameSettings;
class CGraphicListBoxShell;
class CListBoxShell;
class CPlayer;
class CPushButtonShell;
class CycleTextShell;
class ShowAnimate;
class TextInfo;

// Row drawer of the available list: lines of golfers that may not join are dimmed.
class PlayerSelectTextInfo : public ListBoxInfo {
public:
    static constexpr DWORD kDimmedColor = 0x808080;
    PlayerSelectTextInfo(CRect rect, PlayerReference::Array** players);

protected:
    void DrawLine(char* line, CRect where) override;

private:
    PlayerReference::Array** players;
};

class CPlayerSelectShell : public CFwdBkScreenAnim {
public:
    // State and control codes.
    static constexpr int kAdd = 101;
    static constexpr int kRemove = 102;
    static constexpr int kShowSelection = 103;
    static constexpr int kAvailableList = 29227;
    static constexpr int kGameList = 29228;
    static constexpr int kCreate = 29217;
    static constexpr int kEdit = 29220;
    static constexpr int kDelete = 29223;
    static constexpr int kRecordBook = 29261;
    static constexpr int kProVideo = 31630;
    static constexpr int kKindCycle = 29262;
    static constexpr int kTeeCycle = 29263;
    static constexpr int kAbilityCycle = 29264;
    static constexpr int kControlCycle = 29265;

    static constexpr const char* kStarGolfer = "Brask Ellery";
    static constexpr const char* kGenericPicture = "data\\players\\generic_quor_pic.dds";
    // Shipped golfers without a video, and golfers that cannot be deleted.
    static const char* const kNoVideoGolfers[3];
    static const char* const kProtectedGolfers[3];
    // Control-method flags by control cycle entry.
    static const unsigned long kControlMethods[4];

    CPlayerSelectShell(CGolfShell* owner, int titleTextId);
    ~CPlayerSelectShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override { return CDialogScreen::OnMouse(input); }
    bool OnSetCursor(const MouseInput* input) override { return CDialogScreen::OnSetCursor(input); }
    bool OnOK() override;
    bool OnBack() override;
    bool OnCancel() override;

    // 0 when the golfer may join the game, else the text id of the reason.
    virtual int GetIneligibilityText(CPlayer* golfer);
    virtual int GetEditorReturnState() = 0;
    virtual void AddToGame();
    virtual void RemoveFromGame();
    virtual void EndWith(int state);

    void InitSelection();
    void MarkEligibility();
    void ReturnLocalGolfers();
    void RefreshGameList();
    void RefreshAvailableList();
    void ShowPlayerInfo(PlayerReference* golfer);
    // Writes the panel's choices into the shown golfer; false when none is shown.
    bool ApplyInfoChanges();

    static CString GetProVideoFile();
    static bool SetProVideo(PlayerReference* golfer);
    static const CString& GetSeasonNameMemory();

    // ---- queries for tests and derived screens ----
    PlayerReference* GetShownGolfer() const { return shownGolfer; }
    const char* GetShownMugShot() const { return mugShotPath; }
    int GetGameIndex() const { return gameIndex; }
    int GetAvailableIndex() const { return availableIndex; }
    bool IsPanelShown() const { return panelShown; }
    bool IsAddEnabled() const { return addEnabled; }
    bool IsRemoveEnabled() const { return removeEnabled; }
    CListBoxShell* GetAvailableList() const { return availableList; }
    CGraphicListBoxShell* GetGameList() const { return gameList; }
    CycleTextShell* GetKindCycle() const { return kindCycle; }
    CycleTextShell* GetTeeCycle() const { return teeCycle; }
    CycleTextShell* GetAbilityCycle() const { return abilityCycle; }
    CycleTextShell* GetControlCycle() const { return controlCycle; }
    CPushButtonShell* GetButtonByCode(int code) const;
    PlayerReference::Array* GetAvailablePlayers() const { return availablePlayers; }
    PlayerReference::Array* GetGamePlayers() const { return gamePlayers; }

protected:
    void ClearPlayerInfo();
    void ShowInfoPanel(bool show);
    void EnableAddButton(bool on);
    void EnableRemoveButton(bool on);
    void ChangeGolferKind(bool toComputer);
    void ApplyMultiplayerLocks();
    void KeepFirstLocalHuman();
    void DeleteGolfer();
    void DeleteGolferFiles(PlayerReference* golfer);
    void ShowMugShot(const char* path);
    void OpenRecordBook();
    void PlayProVideo(PlayerReference* golfer);
    static bool IsProtectedGolfer(CPlayer* golfer);
    void OnGameListSelect();
    // Each game line's icon from its golfer's kind.
    void ShowKindIcons();
    void ShowSelection();

    AnimatedText* MakeText(UINT textId, const CRect& r, int size, UINT format, DWORD color);
    CPushButtonShell* MakeButton(int code, const CRect& r, unsigned short lit, unsigned short plain, UINT label,
                                 int status);
    CycleTextShell* MakeCycle(int code, int y, UINT first, UINT last, int status);
    void ShowText(AnimatedText* text, bool show);
    static int Find(PlayerReference::Array* players, PlayerReference* golfer);

    CString mugShotPath;  // the picture shown (the texture stand-in)
    CGameSettings* settings = nullptr;
    CListBoxShell* availableList = nullptr;
    CListBoxShell* listGroup = nullptr;
    CGraphicListBoxShell* gameList = nullptr;
    CPushButtonShell* addButton = nullptr;
    CPushButtonShell* removeButton = nullptr;
    CPushButtonShell* createButton = nullptr;
    CPushButtonShell* editButton = nullptr;
    CPushButtonShell* deleteButton = nullptr;
    CPushButtonShell* recordBookButton = nullptr;
    CPushButtonShell* proVideoButton = nullptr;
    AnimatedText* nameText = nullptr;
    AnimatedText* panelCaption = nullptr;
    AnimatedText* addCaption = nullptr;
    AnimatedText* removeCaption = nullptr;
    AnimatedText* selectTitle = nullptr;
    bool singleGolferMode = false;
    PlayerReference::Array* availablePlayers = nullptr;
    PlayerReference::Array* gamePlayers = nullptr;
    PlayerReference::Array hiddenAvailable;
    PlayerReference::Array hiddenGame;
    ShowAnimate* leftPicture = nullptr;
    ShowAnimate* rightPicture = nullptr;
    AnimatedText* infoLabels[5] = {};
    AnimatedText* handicapText = nullptr;
    CycleTextShell* kindCycle = nullptr;
    CycleTextShell* teeCycle = nullptr;
    CycleTextShell* abilityCycle = nullptr;
    CycleTextShell* controlCycle = nullptr;
    FilePicture mugShotPicture{145, 393, 11};
    PlayerReference* shownGolfer = nullptr;
    int32_t gameIndex = -1;
    int32_t availableIndex = -1;
    bool addEnabled = false;
    bool removeEnabled = false;
    bool panelShown = false;

private:
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
    std::vector<AnimatedText*> texts;
    std::vector<CPushButtonShell*> panelButtons;
};

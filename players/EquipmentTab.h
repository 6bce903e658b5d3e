// The player editor's equipment page: the clubs in the bag (at most 14),
// the chip club, and the shaft, club head and ball. A career golfer owns only
// part of them and buys the rest through the purchase popup.
#pragma once

#include <memory>
#include <vector>

#include "engine/ButtonInfo.h"
#include "platform/mfc_collections.h"
#include "platform/mfc_geometry.h"
#include "shell/TabShell.h"

class AIAbilityCreator;
class AnimatedText;
class CareerPlayer;
class CEquipmentEditorPopup;
class CheckBoxShell;
class ComboBoxInfo;
class ComboBoxShell;
class CPlayer;
class CPlayerSettingsShell;
class CPushButtonShell;
class PlayerEditSlot;
class TextInfo;

class CEquipmentEditorTab : public TabShell {
public:
    static constexpr int kClubs = 21;
    static constexpr int kMaxClubs = 14;
    static constexpr int kClubBoxCode = 29330;
    static constexpr int kChipListCode = 29305;
    static constexpr int kSuggestCode = 29307;
    static constexpr int kShaftListCode = 29376;
    static constexpr int kClubheadListCode = 29378;
    static constexpr int kBallListCode = 29379;
    static constexpr int kBuyCode = 29415;
    static constexpr int kPurchaseResult = 140;
    static constexpr int kOwnedFlags = 15;

    // One of the three equipment lists.
    enum List { kShaft = 0, kClubhead = 1, kBall = 2 };

    CEquipmentEditorTab(CPlayerSettingsShell* screen, PlayerEditSlot* slot, AIAbilityCreator* creator,
                        const RECT& bounds = RECT{0, 0, 800, 600});
    ~CEquipmentEditorTab() override;

    void Start() override {}
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    bool Activate() override;
    bool Deactivate() override;
    virtual void Cancel() { CancelPressed(); }
    // Gives the career golfer back the owned flags it had at construction.
    virtual void CancelPressed();

    void ToggleClub(int club);
    void FillChipClubList();
    void SuggestBag();
    void RefreshOwnedClubs();
    void UpdateClubCount(int count);
    void FillShaftList() { FillList(kShaft); }
    void FillClubheadList() { FillList(kClubhead); }
    void FillBallList() { FillList(kBall); }
    // The screen's accept: the three chosen grades into the golfer.
    void WriteEquipment();
    // Puts a list back on the line it last took as a value.
    void RestoreListSelection(int list);
    // The popup tells the tab it has gone.
    void ForgetPopup() { popup = nullptr; }
    // Opens the purchase popup of a kind (0 clubs, 1 shaft, 2 club head,
    // 3 ball) unless one is open.
    void OpenPopup(int kind);

    // The value (grade) chosen in a list and the line it was taken from.
    int GetValue(int list) const { return lists[list].value; }
    int GetSelection(int list) const { return lists[list].selection; }
    bool HasMoreEntry(int list) const { return lists[list].more; }
    int GetItemCount(int list) const { return lists[list].count; }
    ComboBoxShell* GetList(int list) const { return lists[list].box; }
    ComboBoxShell* GetChipList() const { return chipList; }
    const CUIntArray& GetChipCandidates() const { return chipCandidates; }
    CheckBoxShell* GetClubBox(int club) const { return club >= 0 && club < kClubs ? clubBoxes[club] : nullptr; }
    CPushButtonShell* GetBuyButton() const { return buyButton; }
    CPushButtonShell* GetSuggestButton() const { return suggestButton; }
    CEquipmentEditorPopup* GetPopup() const { return popup; }
    AnimatedText* GetDescription(int list) const { return descriptions[list]; }
    AnimatedText* GetClubCountLine() const { return clubCount; }
    CareerPlayer* GetCareerPlayer() const { return career; }
    // The golfer being edited (the slot's current golfer).
    CPlayer* Golfer() const;
    CPlayerSettingsShell* GetScreen() const { return screen; }

    // The owned flag of a buyable club (0 for a club everyone has).
    static unsigned long ClubFlag(int club);
    // The text of a club's box.
    static unsigned ClubLabel(int club);

private:
    struct EquipmentList {
        ComboBoxShell* box = nullptr;
        std::unique_ptr<ComboBoxInfo> record;
        int selection = 0;
        bool more = false;
        int count = -1;
        int index[3] = {0, -1, -1};  // default item, first and second bought item
        int value = 0;
    };

    void FillList(int list);
    void OnListSelected(int list);
    void OnListChoice(int list);
    void ApplyAbilityLevel();
    ButtonState GetClubBoxState(int code) const;
    AnimatedText* MakeText(unsigned textId, const CRect& rect, int size, unsigned format);
    CPushButtonShell* MakePush(int code, const CRect& rect, unsigned short lit, unsigned short unlit);
    std::vector<CAnimatedControlShell*> Controls() const;

    CPushButtonShell* buyButton = nullptr;
    CEquipmentEditorPopup* popup = nullptr;
    EquipmentList lists[3];
    CPlayerSettingsShell* screen;
    PlayerEditSlot* slot;
    CareerPlayer* career = nullptr;
    AIAbilityCreator* creator;
    AnimatedText* chipLabel = nullptr;
    AnimatedText* descriptions[3] = {};
    std::unique_ptr<ComboBoxInfo> chipRecord;
    ComboBoxShell* chipList = nullptr;
    CUIntArray chipCandidates;
    AnimatedText* clubCount = nullptr;
    AnimatedText* listLabels[3] = {};
    CheckBoxShell* clubBoxes[kClubs] = {};
    CPushButtonShell* suggestButton = nullptr;
    bool savedFlags[kOwnedFlags] = {};

    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
    std::vector<AnimatedText*> texts;
};

// The rules pages of the game setup screen: handicap and pin placement on
// every page, and the skins and skills purses. Simple choices go into the
// settings at once; the purses and skins only by Commit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mfc_geometry.h"
#include "shell/TabShell.h"

class AnimatedText;
class CEditTextShell;
class CGameSettings;
class CheckBoxShell;
class ComboBoxInfo;
class ComboBoxShell;
class ShowAnimate;
class TextInfo;

// Codes of the rules pages' controls (their text ids).
enum RuleTabCode {
    RULES_HANDICAP = 29651,
    RULES_PIN_PLACEMENT = 29654,
    RULES_PURSE = 29660,
    RULES_SPLIT = 29661,
};

// The parts the three pages share: owned labels, pictures and controls.
class CRulesTabBase : public TabShell {
public:
    CRulesTabBase(CGolfShell* owner, CGameSettings* settings, const RECT& bounds);
    ~CRulesTabBase() override;

    bool Activate() override;
    bool Deactivate() override;

    CheckBoxShell* GetHandicapBox() const { return handicapBox; }
    ComboBoxShell* GetPinPlacementList() const { return pinList; }

protected:
    // The shared rows at their places on this page (no handicap box when
    // its rectangle is empty).
    void CreateHandicapBox(const CRect& rect);
    void CreatePinPlacement(const CRect& label, const CRect& closed, const CRect& open);
    CEditTextShell* CreatePurseField(int amount);
    AnimatedText* AddLabel(TextInfo* info);
    ShowAnimate* AddPicture(unsigned short bitmapId, int x, int y);
    ComboBoxShell* AddCombo(ComboBoxInfo* record, int code);
    void HandleShared(int state);

    CGolfShell* ownerScreen;
    CGameSettings* settings;
    CheckBoxShell* handicapBox = nullptr;
    ComboBoxShell* pinList = nullptr;

    // In the order they were made: shown and hidden together.
    std::vector<CAnimatedControlShell*> controls;
    std::vector<AnimatedText*> labels;
    std::vector<ShowAnimate*> pictures;

private:
    std::vector<std::unique_ptr<TextInfo>> records;
};

class CStandardAdvancedTab : public CRulesTabBase {
public:
    CStandardAdvancedTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds);
    void Start() override;
    bool Update() override;
    // The game setup screen decides when the pin placement list is usable.
    void EnablePinPlacement(bool on);
};

class CSkinsAdvancedTab : public CRulesTabBase {
public:
    static constexpr int kHoles = 18;

    CSkinsAdvancedTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds);
    void Start() override;
    bool Update() override;
    // The purse and the skin of every hole into the settings.
    void Commit();
    // Reads the purse back from its field and splits it by the split list.
    void Recalculate();

    int HoleValue(int hole) const { return hole >= 1 && hole <= kHoles ? holeValues[hole - 1] : 0; }
    CEditTextShell* GetPurseField() const { return purseField; }
    ComboBoxShell* GetSplitList() const { return splitList; }
    AnimatedText* GetResultLine(int i) const { return i >= 0 && i < 4 ? resultLines[i] : nullptr; }

private:
    void SplitRising(int purse);
    void SplitEven(int purse);
    void SplitThirds(int purse);
    void SetLines(const char* const* texts);

    CEditTextShell* purseField = nullptr;
    ComboBoxShell* splitList = nullptr;
    AnimatedText* resultLines[4] = {};
    int32_t holeValues[kHoles] = {};
};

class CSkillsAdvancedTab : public CRulesTabBase {
public:
    CSkillsAdvancedTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds);
    void Start() override;
    bool Update() override;
    void Commit();
    void Recalculate();

    CEditTextShell* GetPurseField() const { return purseField; }
    AnimatedText* GetResultLine(int i) const { return i >= 0 && i < 2 ? resultLines[i] : nullptr; }

private:
    void ShowPrizeLines(int purse);

    CEditTextShell* purseField = nullptr;
    AnimatedText* resultLines[2] = {};
};

// The player editor's computer-ability page: the eight statistics of a
// computer golfer (held by the editor's ability creator), randomising them
// and the learning switch. Every change re-estimates the golfer's level.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"
#include "shell/TabShell.h"

class AIAbilityCreator;
class AnimatedText;
class ButtonInfo;
class CEditTextShell;
class CheckBoxShell;
class CPlayerSettingsShell;
class CPushButtonShell;
class PlayerEditSlot;
class TextInfo;

class CComputerAbilityTab : public TabShell {
public:
    static constexpr int kFields = 8;
    // The fields' codes (their labels' text ids) in order.
    static constexpr int kDistance = 26463;
    static constexpr int kAccuracy = 26402;
    static constexpr int kPutts = 26416;
    static constexpr int kSandSaves = 26464;
    static constexpr int kScrambling = 26465;
    static constexpr int kGreens = 26404;
    static constexpr int kBirdies = 26407;
    static constexpr int kScore = 26405;
    static constexpr int kLearningCode = 29397;
    static constexpr int kRandomizeCode = 29399;

    CComputerAbilityTab(CPlayerSettingsShell* screen, PlayerEditSlot* slot, AIAbilityCreator* creator,
                        const RECT& bounds = RECT{0, 0, 800, 600});
    ~CComputerAbilityTab() override;

    void Start() override {}
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    bool Activate() override;
    bool Deactivate() override;

    // Writes every field and the learning box from the ability creator.
    void RefreshAbilityValues();
    // Corrects the values (showing them again when corrected) and writes the
    // estimated level into the golfer.
    void UpdateAbilityLevel();
    // Takes the text of a field as the user ended editing it.
    void TakeField(int code);

    // The field of a code (null for another code).
    CEditTextShell* GetField(int code) const;
    CString GetFieldText(int code) const;
    CheckBoxShell* GetLearningBox() const { return learningBox; }
    CPushButtonShell* GetRandomizeButton() const { return randomize; }
    AnimatedText* GetUnitText() const { return unit; }

private:
    AnimatedText* MakeText(const char* text, const CRect& rect, int size, unsigned format);
    std::vector<CAnimatedControlShell*> Controls() const;

    PlayerEditSlot* slot;
    AIAbilityCreator* creator;
    std::vector<AnimatedText*> texts;  // labels, unit, percent signs, explanation
    AnimatedText* unit = nullptr;
    CEditTextShell* fields[kFields] = {};
    CheckBoxShell* learningBox = nullptr;
    CPushButtonShell* randomize = nullptr;

    std::vector<std::unique_ptr<TextInfo>> records;
    std::unique_ptr<ButtonInfo> randomizeRecord;
};

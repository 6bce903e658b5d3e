// The side-games page of the game setup screen: thirteen side games, each
// with an amount and an on/off box. The settings change only by Commit.
#pragma once

#include <memory>
#include <vector>

#include "shell/TabShell.h"

class AnimatedText;
class CEditTextShell;
class CGameSettings;
class CheckBoxShell;
class ShowAnimate;
class TextInfo;

class CSideGamesTab : public TabShell {
public:
    static constexpr int kRows = 13;

    CSideGamesTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds);
    ~CSideGamesTab() override;

    void Start() override;
    bool Update() override;
    bool Activate() override;
    bool Deactivate() override;

    // Each field shows its kind's amount.
    void ShowAmounts();
    // Amounts and on/off flags into the settings.
    void Commit();

    // Row 0..12 in the order they are made (rows 1-10, then 12, 11, 13).
    CEditTextShell* GetAmountField(int i) const { return i >= 0 && i < kRows ? amounts[i] : nullptr; }
    CheckBoxShell* GetBox(int i) const { return i >= 0 && i < kRows ? boxes[i] : nullptr; }
    // The slot of a row's name text (its box's code), or -1.
    static int SlotOf(int nameText);

private:
    CGolfShell* ownerScreen;
    ShowAnimate* pictures[3] = {};
    AnimatedText* labels[kRows + 1] = {};
    CEditTextShell* amounts[kRows] = {};
    CheckBoxShell* boxes[kRows] = {};
    CGameSettings* settings;
    std::vector<std::unique_ptr<TextInfo>> records;
};

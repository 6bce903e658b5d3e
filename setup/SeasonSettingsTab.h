// Season page of the game setup screen.
// PLACEHOLDER: a line saying that seasons are not available yet;
// FinishTournament does nothing.
#pragma once

#include "shell/TabShell.h"

class AnimatedText;
class GameSetupShell;
class TextInfo;

class CSeasonSettingsTab : public TabShell {
public:
    CSeasonSettingsTab(GameSetupShell* owner, const RECT& bounds);
    ~CSeasonSettingsTab() override;
    void Start() override;
    bool Activate() override;
    bool Deactivate() override;
    void FinishTournament() {}

private:
    GameSetupShell* setup;
    TextInfo* info = nullptr;
    AnimatedText* text = nullptr;
};

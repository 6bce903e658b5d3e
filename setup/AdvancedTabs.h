// Rules pages of the game setup screen.
// PLACEHOLDER: each page shows a line saying that its rules are not
// available yet; Commit does nothing and EnablePinPlacement
// only keeps its flag.
#pragma once

#include "shell/TabShell.h"

class AnimatedText;
class CGameSettings;
class CGolfShell;
class TextInfo;

class PlaceholderRulesPage : public TabShell {
public:
    PlaceholderRulesPage(CGolfShell* owner, CGameSettings* settings, const RECT& bounds, const char* what);
    ~PlaceholderRulesPage() override;
    void Start() override;
    bool Activate() override;
    bool Deactivate() override;

protected:
    CGameSettings* settings;
    const char* what;
    TextInfo* info = nullptr;
    AnimatedText* text = nullptr;
};

class CStandardAdvancedTab : public PlaceholderRulesPage {
public:
    CStandardAdvancedTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds)
        : PlaceholderRulesPage(owner, settings, bounds, "Rules: not available yet") {}
    void EnablePinPlacement(bool on) { pinPlacementEnabled = on; }
    bool IsPinPlacementEnabled() const { return pinPlacementEnabled; }

private:
    bool pinPlacementEnabled = true;
};

class CSkinsAdvancedTab : public PlaceholderRulesPage {
public:
    CSkinsAdvancedTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds)
        : PlaceholderRulesPage(owner, settings, bounds, "Skins rules: not available yet") {}
    void Commit() {}
};

class CSkillsAdvancedTab : public PlaceholderRulesPage {
public:
    CSkillsAdvancedTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds)
        : PlaceholderRulesPage(owner, settings, bounds, "Skills rules: not available yet") {}
    void Commit() {}
};

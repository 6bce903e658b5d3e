// Who's playing: the golfer selection over the engine's golfer lists for the
// game just set up; checks the choice and leads on to the next screen.
#pragma once

#include "players/PlayerSelectShell.h"

class CAppShell;

class CWhosPlayingShell : public CPlayerSelectShell {
public:
    static constexpr int kAskSkipEvent = 104;
    static constexpr int kSkipEvent = 105;
    static constexpr int kResumeMidRound = 106;
    static constexpr int kTitleText = 29259;
    static constexpr int kHelpTopic = 18;

    explicit CWhosPlayingShell(CAppShell* owner);
    ~CWhosPlayingShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override { return CPlayerSelectShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override { return CPlayerSelectShell::OnMouse(input); }
    int GetHelpId(const POINT* pt, int) override { return CGolfShell::GetHelpId(pt, kHelpTopic); }
    bool OnOK() override;
    bool OnBack() override;
    bool OnCancel() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    int GetIneligibilityText(CPlayer* golfer) override;
    int GetEditorReturnState() override { return 106; }
    virtual bool CanLeaveGame(bool) { return true; }

    bool IsSingleGolferMode() const { return singleGolferMode; }
    int HiddenAvailableCount() const { return hiddenAvailable.GetSize(); }
    int HiddenGameCount() const { return hiddenGame.GetSize(); }

protected:
    // For screens built on this one without the top shell as owner.
    CWhosPlayingShell(CGolfShell* owner, int titleText);

    void SkipEvent();
    void ResumeMidRound();
    void AskSkipEvent();
    bool HasEligibleGroupMember();
    void ApplyMultiplayerOptions();
    int Message(unsigned textId, unsigned type);

    AnimatedText* gameCaption = nullptr;
    AnimatedText* availableCaption = nullptr;
};

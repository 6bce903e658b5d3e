// The team's shot choice in the formats where every member plays and the
// team goes on from one ball: ShotShell lists the team's balls (distance to
// the pin, lie), previews each through the camera and sends the choice to
// every machine; ShotWaitShell shows the others' choice and closes.
#pragma once

#include <memory>
#include <vector>

#include "engine/CameraCommand.h"
#include "engine/GameCommand.h"
#include "engine/StampClock.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class Animate;
class ButtonInfo;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class TextInfo;

namespace teamshot {
constexpr int kChoose = 101;
constexpr int kPreview = 102;
constexpr unsigned long kWaitClose = 1999;  // ms the chosen ball stays shown (exceeded)
// The title of the choosing or waiting screen for a type of play.
unsigned TitleText(bool waiting, int typeOfPlay);
// The golfer index a list line stands for: the line is limited to the
// game's golfers, then the team members (marked in index order) are
// counted down; -1 when the team has none.
int GolferForLine(int line, const std::vector<bool>& onTeam);
}  // namespace teamshot

class ShotShell : public CGameScreen {
public:
    explicit ShotShell(int game);
    ~ShotShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnOK() override;
    bool OnCancel() override;
    int GetHelpId(const POINT* pt, int defaultId) override { return CGolfShell::GetHelpId(pt, 20); }

    int GetGame() const { return game; }
    CListBoxShell* GetList() const { return list; }
    ListBoxInfo* GetListInfo() const { return listInfo.get(); }
    AnimatedText* GetTitle() const { return texts[3]; }
    unsigned GetTitleId() const { return titleId; }
    int SelectedLine() const;

protected:
    void ShowPanel(unsigned titleText);
    void FillList();
    std::vector<bool> TeamMembers();
    void ChooseShot(int line);
    void PreviewShot(int line);
    void AddButtons();

    CGameCommand gameCommand;
    CCameraCommand cameraCommand;
    AnimatedText* texts[4] = {};
    std::unique_ptr<TextInfo> textInfos[4];
    std::unique_ptr<ListBoxInfo> listInfo;
    CListBoxShell* list = nullptr;
    bool otherFormat;
    Animate* background = nullptr;
    float scale;
    // Left of the name panel's picture (662 of 1024), which it would cover
    // at 276; the panel is 470 wide.
    int x0 = 184;
    int y0 = 20;
    CPushButtonShell* buttons[2] = {};
    std::unique_ptr<ButtonInfo> buttonInfos[2];
    std::unique_ptr<TextInfo> buttonLabels[2];
    int game;
    unsigned titleId = 0;
};

class ShotWaitShell : public ShotShell {
public:
    explicit ShotWaitShell(int game) : ShotShell(game) {}

    void Start() override;
    bool Update() override;
    bool OnOK() override { return false; }
    bool OnCancel() override { return false; }
    bool OnMessage(const MessageInput* input) override;

protected:
    bool OnTeamShotPacket(const MessageInput* input);
    void CloseAfterChoice();
    void CheckTeamChoice();

    StampClock waitClock;
};

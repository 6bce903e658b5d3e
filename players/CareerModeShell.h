// The career golfer choice: create, delete and load career golfers.
#pragma once

#include <memory>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "platform/mfc_string.h"
#include "players/FilePicture.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class CareerCommand;
class CListBoxShell;
class CPushButtonShell;
class CareerWidgets;
class ListBoxInfo;

class CareerModeShell : public CFwdBkScreenAnim {
public:
    static constexpr int kList = 1256;
    static constexpr int kCreate = 31450;
    static constexpr int kDelete = 31451;
    static constexpr int kLoadFromHint = 31601;
    static constexpr int kMaxNameLength = 17;
    static constexpr const char* kGenericPicture = "data\\players\\generic_quor_pic.dds";

    explicit CareerModeShell(CGolfShell* owner);
    ~CareerModeShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    void LoadStandardBackground() override { CFwdBkScreenAnim::LoadStandardBackground(); }

    void OpenHint(int kind);
    void FillGolferList();
    void ShowSelectedGolfer();
    static UINT GetMonthName(int month);
    void SetMugShot(const char* path);
    void BuildInfoPanel();
    void CreateGolfer();
    void DeleteGolfer();
    bool HasMidRoundSave();
    void ResumeMidRound();
    void AbandonMidRound();

    // ---- for tests ----
    int GetRowCount() const { return static_cast<int>(entries.size()); }
    const CString& GetRowName(int i) const { return names[static_cast<size_t>(i)]; }
    PlayerReference* GetSelectedGolfer() const { return selected; }
    CListBoxShell* GetList() const { return list; }
    CString GetShownText(int which) const;  // 0 name, 1 date, 2 level, 3 winnings
    const CString& GetMugShotPath() const { return mugShotPath; }

private:
    // Writes the loaded career; the save box names the file when it cannot.
    void SaveCareer(CareerCommand& command);

    std::unique_ptr<CareerWidgets> widgets;
    CPushButtonShell* createButton = nullptr;
    CPushButtonShell* deleteButton = nullptr;
    AnimatedText* nameText = nullptr;
    AnimatedText* dateText = nullptr;
    AnimatedText* levelText = nullptr;
    AnimatedText* winningsText = nullptr;
    std::unique_ptr<ListBoxInfo> listInfo;
    CListBoxShell* list = nullptr;
    PlayerReference* selected = nullptr;
    std::vector<PlayerReference*> entries;
    std::vector<CString> names;
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    CString mugShotPath;
    FilePicture mugShot{236, 347, 11};
    bool closing = false;
};

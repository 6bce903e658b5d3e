// The career calendar: the loaded career's events one month at a time, the
// event detail and new-level popups, starting an event, the year roll-over
// and the choice of opponents.
#pragma once

#include <memory>
#include <string>

#include "engine/CareerCommand.h"
#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "platform/mfc_string.h"
#include "players/FilePicture.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class CCalendarButtonShell;
class CPushButtonShell;
class CareerPlayer;
class CareerWidgets;
class ButtonInfo;
class TextInfo;

class CareerCalendarShell : public CFwdBkScreenAnim {
public:
    static constexpr int kCells = 35;
    static constexpr int kFirstDay = 101;
    static constexpr int kNext = 136;
    static constexpr int kPrevious = 137;
    static constexpr int kStartEvent = 31483;
    static constexpr int kFinalIcon = 1819;
    static constexpr int kCompletedIcon = 1815;
    static constexpr int kUnavailableIcon = 1816;
    static constexpr int kNoEventStatus = 20320;
    static constexpr int kFinalStatus = 20389;

    explicit CareerCalendarShell(CGolfShell* owner);
    ~CareerCalendarShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    bool OnCancel() override { return OnBack(); }
    CHighlightBtnShell* CreateForwardButton(unsigned short) override { return nullptr; }
    CHighlightBtnShell* CreateBackButton(unsigned short) override;
    void LoadStandardBackground() override { CFwdBkScreenAnim::LoadStandardBackground(); }

    void BuildMonth();
    void PlaceFinalEvent();
    void ShowDay(int cell);
    void SetMonthTitle(int month);
    void SetMonthPicture(int month);
    void NextMonth();
    void PreviousMonth();
    void RefreshMonth();
    bool StartEvent();
    void SetUpOpponents();
    void PickOpponents(int count);
    void PickRandomGroup(char* group);
    static bool IsValidGroup(const char* name);
    bool IsSelectedName(const char* name);

    // ---- for tests ----
    CCalendarButtonShell* GetDay(int cell) const { return cell >= 0 && cell < kCells ? days[cell] : nullptr; }
    int GetShownMonth() const { return shownMonth; }
    int GetShownYear() const { return shownYear; }
    int GetEventsShown() const { return eventsShown; }
    int GetFirstPlayableDay() const { return firstPlayableDay; }
    CPushButtonShell* GetNextButton() const { return nextButton; }
    CPushButtonShell* GetPreviousButton() const { return previousButton; }
    CareerCommand& GetCareer() { return career; }
    const CString& GetMonthPicturePath() const { return monthPicturePath; }
    CString GetPurseText() const;
    CString GetMonthTitleText() const;
    CString GetDayStatus(int cell) const;
    bool IsLoaded() const { return loaded; }
    CareerPlayer* GetCareerPlayer() const { return careerPlayer; }

private:
    CString CareerFilePath() const;
    // Writes the golfer's file; false, with the save box, when it could not.
    bool SaveGolfer();
    // Writes the career file; false, with the save box, when it could not.
    bool SaveCareer(const CString& path);
    // After a failed save: the golfer and the career back as their files
    // hold them, and the month shown again.
    void ReloadFromFiles();
    CString PurseLine() const;
    void MarkCell(int cell, int roundNumber);

    CareerCommand career;
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    PlayerReference* golfer = nullptr;
    CCalendarButtonShell* days[kCells] = {};
    std::unique_ptr<ButtonInfo> dayInfos[kCells];
    std::unique_ptr<TextInfo> dayLabels[kCells];
    int dayStatus[kCells] = {};
    CPushButtonShell* nextButton = nullptr;
    CPushButtonShell* previousButton = nullptr;
    std::unique_ptr<CareerWidgets> widgets;
    AnimatedText* monthTitle = nullptr;
    AnimatedText* purseText = nullptr;
    AnimatedText* nextLabel = nullptr;
    AnimatedText* previousLabel = nullptr;
    int shownMonth = 1;
    int shownYear = 2004;
    int firstPlayableDay = 1;
    int eventsShown = 0;
    CString monthPicturePath;
    FilePicture monthPicture{583, 178, 11};
    CareerPlayer* careerPlayer = nullptr;
    bool loaded = false;
};

// The event shown when a day is clicked: accept checks the course, takes the
// fee and posts 31483 to the calendar.
class CarEventDetailShell : public CDialogScreen {
public:
    static constexpr int kAccept = 31473;
    static constexpr int kClose = 31474;

    CarEventDetailShell(CGolfShell* owner, CareerCommand* command, int eventIndex);
    ~CarEventDetailShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;

    void FillDetails();
    static UINT GetMonthName(int month);
    bool PayEntranceFee();
    UINT GetPlayTypeText();
    UINT GetHolesText();
    CString GetConditionsText();

    CString GetShownText(int which) const;  // 0..8 in table order
    int GetEntranceFee() const { return entranceFee; }

private:
    std::unique_ptr<CareerWidgets> widgets;
    CareerCommand career;
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    PlayerReference* golfer = nullptr;
    int eventIndex;
    AnimatedText* texts[9] = {};
    int entranceFee = 0;
};

// Greets a golfer who has just reached a new level.
class NewLevelDetailShell : public CDialogScreen {
public:
    static constexpr int kClose = 31546;

    explicit NewLevelDetailShell(CGolfShell* owner);
    ~NewLevelDetailShell() override;

    void Start() override;
    bool Update() override;

    CString GetLevelLine() const;
    int GetFirstTextId() const;
    int GetSecondTextId() const;
    CString GetAmountLine() const;
    CString GetRangeLine() const;
    int GetLevel() const { return level; }
    bool ShowsProfessionalText() const { return professionalText != nullptr; }

private:
    std::unique_ptr<CareerWidgets> widgets;
    int level = 1;
    AnimatedText* professionalText = nullptr;
};

// Keeps only the career golfers of the selected list (entries without a
// golfer stay); the one career golfer when exactly one remains.
PlayerReference* OnlyCareerGolfer(CGameSettings::PlayerArray* selected);

// The season event editor: the event type of one tournament and its two
// pages, the settings page (name, date, purse, course, weather, opponents)
// and the advanced page (cut, eligibility, conditions, pins). OK rebuilds the
// tournament's rounds from the pages.
#pragma once

#include <vector>

#include "engine/SeasonCommand.h"
#include "setup/SeasonSelectionMemory.h"
#include "shell/FwdBkScreen.h"
#include "shell/TabShell.h"

class Animate;
class AnimatedText;
class ButtonInfo;
class CAppShell;
class CEditTextShell;
class CListBoxShell;
class CRadioButtonShell;
class CButtonShell;
class ComboBoxShell;
class ListBoxInfo;
class TextInfo;
class CourseInfoC;

// Labels and controls of a page, shown while the page is active.
class EventPage : public TabShell {
public:
    EventPage(CDialogScreen* owner, const RECT& bounds) : TabShell(owner, bounds) {}
    ~EventPage() override;
    bool Activate() override;
    bool Deactivate() override;

protected:
    AnimatedText* Label(UINT textId, int y);
    ComboBoxShell* Combo(const UINT* ids, int count, int code, int y, unsigned short up, unsigned short down,
                         unsigned short frame, UINT status);
    std::vector<Animate*> labels;
    std::vector<TextInfo*> infos;
    std::vector<CAnimatedControlShell*> controls;
};

class SettingsTab : public EventPage {
public:
    enum Code { kName = 29925, kDate = 29923, kPurse = 29924, kCourse = 29926, kWeather = 29921, kOpponents = 29640 };
    SettingsTab(CDialogScreen* owner, const RECT& bounds);
    bool Update() override;

    void SetEventType(int type);
    bool ApplyDate();
    bool ApplyPurse();
    void ShowDate();
    void EnableOpponents();
    void Cancel() { cancelled = true; }

    CString GetCourseName();
    CString GetTournamentNameText();
    int GetWeatherChoice();
    int GetOpponentChoice();
    void GetOpponentName(char* buffer, int size);

    CEditTextShell* GetNameField() const { return nameField; }
    CEditTextShell* GetDateField() const { return dateField; }
    CEditTextShell* GetPurseField() const { return purseField; }
    CListBoxShell* GetCourseList() const { return courseList; }
    ComboBoxShell* GetWeatherList() const { return weatherList; }
    ComboBoxShell* GetOpponentsList() const { return opponentsList; }

private:
    CEditTextShell* Field(const char* text, int code, int y, int maxLength, UINT status);
    void FillCourseList();
    void FillOpponents();
    void SelectTournament();

    SeasonCommand season;
    SeasonSelectionMemory selection;
    CEditTextShell* nameField = nullptr;
    CEditTextShell* dateField = nullptr;
    CEditTextShell* purseField = nullptr;
    CListBoxShell* courseList = nullptr;
    ListBoxInfo* courseInfo = nullptr;
    ComboBoxShell* weatherList = nullptr;
    ComboBoxShell* opponentsList = nullptr;
    int defaultOpponents = 0;
    bool cancelled = false;
};

class AdvancedTab : public EventPage {
public:
    enum Code { kCut = 29947, kEligibility = 29948, kConditions = 29949, kPins = 29950 };
    AdvancedTab(CDialogScreen* owner, const RECT& bounds);

    void SetEventType(int type);
    void EnableCut();
    void DisableCut();
    void EnableEligibility();
    void DisableEligibility();
    int GetCutChoice();
    int GetEligibilityChoice();
    int GetConditionsChoice();
    int GetPinsChoice();
    ComboBoxShell* GetList(int row) const { return lists[row]; }

private:
    SeasonCommand season;
    SeasonSelectionMemory selection;
    ComboBoxShell* lists[4] = {};
};

class CEventRoundShell : public CFwdBkScreenAnim {
public:
    enum Code { kSettingsPage = 29610, kAdvancedPage = 29611, kEventType = 29922 };

    explicit CEventRoundShell(CAppShell* owner);
    ~CEventRoundShell() override;

    void Start() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    bool OnOK() override;
    bool OnBack() override { return false; }
    bool OnCancel() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    CHighlightBtnShell* CreateBackButton(unsigned short bitmapId) override;

    void ShowPage(int index);
    void PropagateEventType();
    void ApplyEventTypeRules();

    SettingsTab* GetSettingsPage() const { return settingsPage; }
    AdvancedTab* GetAdvancedPage() const { return advancedPage; }
    CListBoxShell* GetEventTypeList() const { return typeList; }
    int GetShownPage() const { return shownIndex; }
    // random(n) of the weather draws; tests may replace it.
    static int (*drawRandom)(int);

private:
    int EventType();
    void AddRounds(int count, int eventType);
    void AddRound(int n, int eventType, const CourseInfoC* course);
    void ApplyCut();
    void CloseToSchedule();

    SeasonSelectionMemory selection;
    std::vector<TextInfo*> infos;
    std::vector<Animate*> pictures;
    Animate* strip = nullptr;
    CListBoxShell* typeList = nullptr;
    ListBoxInfo* typeInfo = nullptr;
    int shownIndex = 0;
    TabShell* shown = nullptr;
    SettingsTab* settingsPage = nullptr;
    AdvancedTab* advancedPage = nullptr;
    CButtonShell* pageGroup = nullptr;
    std::vector<ButtonInfo*> buttonInfos;
    CRadioButtonShell* pageButtons[2] = {};
    SeasonCommand season;
};

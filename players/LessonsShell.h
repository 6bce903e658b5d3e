// The career shop of shot lessons: the lessons the career golfer has not
// learned, their prices and descriptions; buying one sets the game up as a
// shot lesson on the practice course and goes on to the pairings.
#pragma once

#include <memory>

#include "shell/FwdBkScreen.h"

class AnimatedText;
class CareerPlayer;
class CareerWidgets;
class ComboBoxInfo;
class ComboBoxShell;
class CGameSettings;
class ShowAnimate;

class LessonsShell : public CFwdBkScreenAnim {
public:
    static constexpr int kListCode = 31486;
    static constexpr int kFromHint = 31601;
    static constexpr int kMaxLessons = 16;
    // The practice course every lesson is played on.
    static constexpr const char* kPracticeCourse = "{6A1D2E4B-3C71-4F0A-9B52-1E84C307D92F}";

    struct Lesson {
        int kind;
        unsigned nameText;
        unsigned descriptionText;
        int price;
        unsigned long shotFlag;   // offered while the golfer lacks it
        bool aboveAmateur;        // offered only above the Amateur level
    };
    // The lessons in list order; null for a kind outside the table.
    static const Lesson* FindLesson(int kind);
    // The kinds offered to a golfer, in table order; their number (0 to 6).
    static int OfferedKinds(CareerPlayer* golfer, int kinds[kMaxLessons]);
    // Green, rough, wind and sky drawn with `draw` (given n: 0 to n - 1), in that order.
    static void RandomizeConditions(CGameSettings* settings, int (*draw)(int));
    // The draw RandomizeConditions uses (the library's by default).
    static int (*Random)(int range);

    explicit LessonsShell(CGolfShell* owner);
    ~LessonsShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override { return CDialogScreen::OnKey(input); }
    bool OnMouse(const MouseInput* input) override { return CDialogScreen::OnMouse(input); }
    bool OnOK() override;
    bool OnBack() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    void LoadStandardBackground() override { CFwdBkScreenAnim::LoadStandardBackground(); }

    void FillLessonList();
    void ShowLesson(int index);
    void RandomizeConditions();

    // ---- for tests ----
    CareerPlayer* GetLessonGolfer() const { return lessonGolfer; }
    int GetLessonCount() const { return lessonCount; }
    int GetLessonKind(int i) const { return i >= 0 && i < kMaxLessons ? lessonKinds[i] : 0; }
    int GetPrice() const { return price; }
    ComboBoxShell* GetList() const { return lessonList; }
    AnimatedText* GetPriceText() const { return priceText; }
    AnimatedText* GetDescriptionText() const { return descriptionText; }
    AnimatedText* GetPurseText() const { return purseText; }

private:
    int SelectedIndex() const;

    CareerPlayer* lessonGolfer = nullptr;
    std::unique_ptr<CareerWidgets> widgets;
    AnimatedText* headingText = nullptr;
    AnimatedText* purseText = nullptr;
    AnimatedText* lessonLabel = nullptr;
    AnimatedText* priceText = nullptr;
    AnimatedText* descriptionText = nullptr;
    ShowAnimate* picture = nullptr;
    std::unique_ptr<ComboBoxInfo> listInfo;
    ComboBoxShell* lessonList = nullptr;
    int lessonKinds[kMaxLessons] = {};
    int lessonCount = 0;
    int32_t price = 0;
    bool leaving = false;
};

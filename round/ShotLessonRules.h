// The coaching of the career shot lessons as tables: each lesson type's
// goal, coach lines and the step that follows a met goal; the goal tests on
// plain numbers (engine lengths in inches).
#pragma once

namespace shotlesson {

enum class Goal { LongDrive, VeryLongDrive, OnGreen, OnGreenWithin60, HoledOut, Random };

enum class Step {
    None,
    ToControlQuestion,  // type 11 with its text (lesson 1)
    BoxAndHole,         // a box, then another type on another hole
    CareerFlag,         // a learned shot, and the lesson is complete
    Complete,           // the lesson is complete
    ChooseControl,      // the choice of swing control method
};

struct Lesson {
    Goal goal;
    const char* intro;  // coach line before the first shot; null: none
    Step step;
    unsigned long careerFlag;  // Step::CareerFlag
    unsigned box;              // Step::BoxAndHole
    int nextType;              // ToControlQuestion, BoxAndHole
    int nextHole;              // BoxAndHole
    const char* stepLine;      // ToControlQuestion
};

// The row of a lesson type; types outside 1..12 pass at random.
Lesson LessonFor(int type);

constexpr int kYardInches = 36;
constexpr int kFootInches = 12;
constexpr int kLongDriveYards = 200;
constexpr int kVeryLongDriveYards = 275;
constexpr int kNearPinFeet = 60;
constexpr unsigned long kAttrFairway = 0x1;
constexpr unsigned long kAttrGreen = 0x4;
constexpr unsigned long kAttrTeeBox = 0x1000;
constexpr unsigned long kAttrOnTheTee = 0x8000;
constexpr unsigned long kAttrInTheHole = 0x4000;

// A drive longer than `yards` that stopped in the fairway.
bool IsDrive(float distanceHit, unsigned long ballAttributes, int yards);
// On the green, and nearer the pin than `feet` unless feet is -1.
bool IsOnGreenWithin(unsigned long ballAttributes, float distanceToPin, int feet);
bool IsHoledOut(unsigned long ballAttributes);
// The goal of a type for a ball at rest; `coin` is the draw of types
// without a goal (0 or 1).
bool GoalMet(int type, float distanceHit, unsigned long ballAttributes, float distanceToPin, int coin);

// Coach lines: praise for a met goal (draw of 3 for types 2 and 12, of 4
// otherwise; null for type 1) and the miss line (draw of 7).
int PraiseRange(int type);
const char* PraiseLine(int type, int draw);
const char* MissLine(int draw);

// Swing control method of a choice code (24363, 24364, 24365); 0 otherwise.
unsigned long ControlMethodFor(int code);

// The lesson text: title and first page of a type; the last page of a
// lesson with pages (0 when it has one page).
struct LessonText {
    unsigned title;
    unsigned firstPage;
    unsigned lastPage;
};
LessonText TextFor(int type);

}  // namespace shotlesson

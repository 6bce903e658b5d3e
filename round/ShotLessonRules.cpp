#include "round/ShotLessonRules.h"

namespace shotlesson {

Lesson LessonFor(int type) {
    switch (type) {
        case 1: return {Goal::LongDrive, "\\Sounds\\Career\\RW01_01.mp3", Step::ToControlQuestion, 0, 0, 11, 0,
                        "\\Sounds\\Career\\RW01_10.mp3"};
        case 2: return {Goal::OnGreen, "\\Sounds\\Career\\RW02_01.mp3", Step::BoxAndHole, 0, 24369, 3, 3, nullptr};
        case 3: return {Goal::HoledOut, "\\Sounds\\Career\\RW03_02.mp3", Step::Complete, 0, 0, 0, 0, nullptr};
        case 4: return {Goal::OnGreen, "\\Sounds\\Career\\RW05_01.mp3", Step::CareerFlag, 1, 0, 0, 0, nullptr};
        case 5: return {Goal::OnGreenWithin60, "\\Sounds\\Career\\RW06_01.mp3", Step::CareerFlag, 2, 0, 0, 0, nullptr};
        case 6: return {Goal::OnGreen, "\\Sounds\\Career\\RW07_01.mp3", Step::CareerFlag, 4, 0, 0, 0, nullptr};
        case 7: return {Goal::OnGreen, "\\Sounds\\Career\\RW08_01.mp3", Step::CareerFlag, 8, 0, 0, 0, nullptr};
        case 8: return {Goal::OnGreen, "\\Sounds\\Career\\RW09_01.mp3", Step::BoxAndHole, 0, 24380, 9, 9, nullptr};
        case 9: return {Goal::OnGreenWithin60, nullptr, Step::CareerFlag, 16, 0, 0, 0, nullptr};
        case 10: return {Goal::VeryLongDrive, "\\Sounds\\Career\\RW10_01.mp3", Step::CareerFlag, 32, 0, 0, 0, nullptr};
        case 11: return {Goal::LongDrive, nullptr, Step::None, 0, 0, 0, 0, nullptr};
        case 12: return {Goal::LongDrive, nullptr, Step::ChooseControl, 0, 0, 0, 0, nullptr};
        default: return {Goal::Random, nullptr, Step::None, 0, 0, 0, 0, nullptr};
    }
}

bool IsDrive(float distanceHit, unsigned long ballAttributes, int yards) {
    return distanceHit / kYardInches > static_cast<float>(yards) && (ballAttributes & kAttrFairway) != 0;
}

bool IsOnGreenWithin(unsigned long ballAttributes, float distanceToPin, int feet) {
    if (!(ballAttributes & kAttrGreen)) return false;
    return feet == -1 || distanceToPin < static_cast<float>(feet * kFootInches);
}

bool IsHoledOut(unsigned long ballAttributes) { return (ballAttributes & kAttrInTheHole) != 0; }

bool GoalMet(int type, float distanceHit, unsigned long attrs, float distanceToPin, int coin) {
    switch (LessonFor(type).goal) {
        case Goal::LongDrive: return IsDrive(distanceHit, attrs, kLongDriveYards);
        case Goal::VeryLongDrive: return IsDrive(distanceHit, attrs, kVeryLongDriveYards);
        case Goal::OnGreen: return IsOnGreenWithin(attrs, distanceToPin, -1);
        case Goal::OnGreenWithin60: return IsOnGreenWithin(attrs, distanceToPin, kNearPinFeet);
        case Goal::HoledOut: return IsHoledOut(attrs);
        case Goal::Random: return coin != 0;
    }
    return false;
}

int PraiseRange(int type) { return type == 2 || type == 12 ? 3 : 4; }

const char* PraiseLine(int type, int draw) {
    static const char* const kShort[3] = {"\\Sounds\\Career\\RW01_07.mp3", "\\Sounds\\Career\\RW05_03.mp3",
                                          "\\Sounds\\Career\\RW08_03.mp3"};
    static const char* const kLong[4] = {"\\Sounds\\Career\\RW13_02.mp3", "\\Sounds\\Career\\RW13_03.mp3",
                                         "\\Sounds\\Career\\RW13_04.mp3", "\\Sounds\\Career\\RW13_06.mp3"};
    if (type == 1 || draw < 0) return nullptr;
    if (type == 2 || type == 12) return draw < 3 ? kShort[draw] : nullptr;
    return draw < 4 ? kLong[draw] : nullptr;
}

const char* MissLine(int draw) {
    static const char* const kLines[7] = {"\\Sounds\\Career\\RW01_08.mp3", "\\Sounds\\Career\\RW02_05.mp3",
                                          "\\Sounds\\Career\\RW03_06.mp3", "\\Sounds\\Career\\RW05_04.mp3",
                                          "\\Sounds\\Career\\RW08_04.mp3", "\\Sounds\\Career\\RW10_03.mp3",
                                          "\\Sounds\\Career\\RW13_05.mp3"};
    return draw >= 0 && draw < 7 ? kLines[draw] : nullptr;
}

unsigned long ControlMethodFor(int code) {
    switch (code) {
        case 24363: return 512;
        case 24364: return 256;
        case 24365: return 1024;
        default: return 0;
    }
}

LessonText TextFor(int type) {
    switch (type) {
        case 1: return {31488, 24351, 24353};
        case 2: return {31489, 24354, 0};
        case 3: return {31490, 24355, 0};
        case 4: return {31491, 24356, 0};
        case 5: return {31492, 24357, 0};
        case 6: return {31493, 24358, 0};
        case 7: return {31494, 24359, 0};
        case 8: return {31495, 24379, 0};
        case 9: return {31495, 24360, 0};
        case 10: return {31496, 24361, 0};
        case 11: return {31497, 24366, 0};
        case 12: return {31498, 24372, 24374};
        default: return {31541, 24362, 0};
    }
}

}  // namespace shotlesson

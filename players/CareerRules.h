// The career screens' tables: levels and opponent groups, play-type icons and
// texts, holes, skills, level amounts, months.
#pragma once

#include <functional>

class CareerCommand;
class CGameSettings;

namespace careerrules {

constexpr int kLevelTextBase = 29275;  // + level 0..4
constexpr int kNumGroups = 20;

// Level name text (0 for a level outside 0..4).
int LevelTextId(int level);
// "Amateur", "Professional", ... (levels outside 0..4 count as Amateur).
const char* LevelEventsName(int level);
// "Amateur ", "Pro ", "Tour ", "Champ ", "Master " (one space at the end).
const char* GroupShortForm(int level);
// One of the twenty group names, compared without regard to case.
bool IsValidGroup(const char* name);
// Group 4 of the three top levels is never drawn from directly.
bool IsTopGroup4(const char* name);

struct OpponentRule {
    int randomOpponents;
    bool giveList;
};
// By career play type 1..17; false outside it.
bool OpponentRuleFor(int playType, OpponentRule& rule);

// Calendar icon and status text of a play type (-1 and 0 outside 1..17).
int PlayTypeIcon(int playType);
int PlayTypeStatusText(int playType);
// Kind-of-play text of the event detail popup (0 outside 1..17).
int PlayTypeText(int playType);
// Holes text: play type 13 has its own; else by NUMBEROFHOLES (0: none).
int HolesText(int playType, int numHoles);
// First and last hole of a round; random(n) gives 0..n-1. False leaves them.
bool HoleRange(int playType, int numHoles, const std::function<int(int)>& random, int& first, int& last);
// SingleSkillType of a skills round by career play type.
int SkillTypeFor(int playType);
// Pin placement difficulty of a round's pin value (random(4) for others).
int PinDifficulty(int value, const std::function<int(int)>& random);

// New-level popup: the level's amount and its range; the two level texts.
int LevelAmount(int level);
int LevelLowerAmount(int level);
int LevelUpperAmount(int level);
int FirstLevelTextId(int level);
int SecondLevelTextId(int level);

// Month name text 31460.. for months 1..12 (31460 otherwise).
int MonthNameId(int month);
// Days of a month (February by leap year); 30 for a month outside 1..12.
int DaysInMonth(int month, int year);

// Writes the started round into the settings (the round's rules, holes,
// play type, skills or skins, conditions and pins), given the career command
// with the event and its round selected. False when the holes rule or play
// type is unusable; the settings written so far stay.
void ApplyRoundSettings(CareerCommand& career, CGameSettings& settings, const std::function<int(int)>& random);

}  // namespace careerrules

#include "players/CareerRules.h"

#include <strings.h>

#include <string>

#include "engine/CareerCommand.h"
#include "engine/GameSettings.h"

namespace careerrules {

namespace {
const char* const kEventsNames[] = {"Amateur", "Professional", "Tour", "Champion", "Master"};
const char* const kShortForms[] = {"Amateur ", "Pro ", "Tour ", "Champ ", "Master "};
bool InLevels(int level) { return level >= 0 && level <= 4; }
}  // namespace

int LevelTextId(int level) { return InLevels(level) ? kLevelTextBase + level : 0; }
const char* LevelEventsName(int level) { return kEventsNames[InLevels(level) ? level : 0]; }
const char* GroupShortForm(int level) { return kShortForms[InLevels(level) ? level : 0]; }

bool IsValidGroup(const char* name) {
    if (!name) return false;
    for (const char* form : kShortForms)
        for (char digit = '1'; digit <= '4'; ++digit)
            if (strcasecmp(name, (std::string(form) + digit).c_str()) == 0) return true;
    return false;
}

bool IsTopGroup4(const char* name) {
    return name && (strcasecmp(name, "Tour 4") == 0 || strcasecmp(name, "Champ 4") == 0 ||
                    strcasecmp(name, "Master 4") == 0);
}

bool OpponentRuleFor(int playType, OpponentRule& rule) {
    static const OpponentRule kRules[9] = {{0, true}, {1, false}, {0, true}, {1, true}, {3, false},
                                           {1, true}, {3, false}, {1, true}, {3, true}};
    if (playType < 1 || playType > 17) return false;
    rule = playType <= 9 ? kRules[playType - 1] : OpponentRule{3, false};
    return true;
}

int PlayTypeIcon(int playType) {
    static const int kIcons[13] = {1826, 1818, 1825, 1812, 1810, 1811, 1824, 1820, 1821, 1813, 1817, 1814, 1822};
    if (playType >= 1 && playType <= 13) return kIcons[playType - 1];
    return playType >= 14 && playType <= 17 ? 1823 : -1;
}

int PlayTypeStatusText(int playType) {
    static const int kTexts[13] = {20396, 20388, 20395, 20382, 20380, 20381, 20394,
                                   20390, 20391, 20383, 20387, 20384, 20392};
    if (playType >= 1 && playType <= 13) return kTexts[playType - 1];
    return playType >= 14 && playType <= 17 ? 20393 : 0;
}

int PlayTypeText(int playType) {
    static const int kTexts[17] = {30042, 30043, 30048, 30054, 30055, 30056, 30044, 30052, 30053,
                                   30049, 30050, 30051, 30047, 31660, 31661, 31663, 31662};
    return playType >= 1 && playType <= 17 ? kTexts[playType - 1] : 0;
}

int HolesText(int playType, int numHoles) {
    if (playType == 13) return 29183;
    switch (numHoles) {
        case 1: return 29178;
        case 2: return 29179;
        case 3: return 29180;
        case 5: return 29183;
        case 6: return 29182;
        case 7: return 29184;
        default: return 0;
    }
}

bool HoleRange(int playType, int numHoles, const std::function<int(int)>& random, int& first, int& last) {
    if (playType == 13) {
        first = 1 + random(10);
        last = first + 8;
        return true;
    }
    switch (numHoles) {
        case 1: first = 1, last = 9; return true;
        case 2: first = 10, last = 18; return true;
        case 3: first = 1, last = 18; return true;
        case 4: first = 1, last = 72; return true;
        case 5: first = 1 + random(32767) % 16, last = first + 2; return true;
        case 6: first = 1 + random(32767) % 18, last = first; return true;
        case 7: first = 1 + random(32767) % 13, last = first + 5; return true;
        default: return false;
    }
}

int SkillTypeFor(int playType) {
    switch (playType) {
        case 14: return 0;
        case 15: return 1;
        case 16: return 8;
        case 17: return 3;
        default: return -2;
    }
}

int PinDifficulty(int value, const std::function<int(int)>& random) {
    return value >= 6 && value <= 9 ? value - 6 : random(4);
}

int LevelAmount(int level) {
    static const int k[] = {100, 1000, 5000, 50000, 500000};
    return InLevels(level) ? k[level] : 0;
}
int LevelLowerAmount(int level) {
    static const int k[] = {50, 100, 200, 500, 750};
    return InLevels(level) ? k[level] : 0;
}
int LevelUpperAmount(int level) {
    static const int k[] = {100, 200, 500, 750, 1000};
    return InLevels(level) ? k[level] : 0;
}
int FirstLevelTextId(int level) { return level >= 1 && level <= 4 ? 31691 + level : 0; }
int SecondLevelTextId(int level) {
    static const int k[] = {31696, 31697, 31798, 31799};
    return level >= 1 && level <= 4 ? k[level - 1] : 0;
}

int MonthNameId(int month) { return month >= 1 && month <= 12 ? 31459 + month : 31460; }

int DaysInMonth(int month, int year) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 30;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return k[month - 1];
}

void ApplyRoundSettings(CareerCommand& career, CGameSettings& s, const std::function<int(int)>& random) {
    const int playType = static_cast<int>(career.RoundRulesTypeOfPlay());
    int first = s.FirstHoleNumber(), last = s.LastHoleNumber();
    if (HoleRange(playType, static_cast<int>(career.RoundRulesNumHoles()), random, first, last)) {
        s.FirstHoleNumber(first);
        s.LastHoleNumber(last);
    }
    const int top = career.ConvertCareerPlayType(static_cast<CARTYPEOFPLAY>(playType));
    s.TypeOfPlay(top);
    if (top == TOP_SKILLS) {
        s.SingleSkillType(SkillTypeFor(playType));
        s.NumSkillAttempts(3);
        s.SetTotalSkillsPurse(career.EventPrizesPurse());
        s.FirstHoleNumber(1);
        s.LastHoleNumber(18);
    } else if (top == TOP_SKINS) {
        const int from = s.FirstHoleNumber(), to = s.LastHoleNumber();
        const int holes = to - from + 1;
        // The skins table has 18 holes: a longer round pays only those.
        for (int h = from; holes > 0 && h <= to && h <= CGameSettings::kSkinHoles; ++h)
            s.SkinValue(h, career.EventPrizesPurse() / holes);
    }
    const int green = career.RoundConditionsGreenSpeed();
    s.GreenCond(green ? green : 1 + random(5));
    const int rough = career.RoundConditionsRoughLength();
    s.RoughLength(rough ? rough : 1 + random(3));
    const int wind = career.RoundConditionsWindFactor();
    s.WindSpeed(wind ? wind : 1 + random(4));
    const int sky = career.RoundConditionsSkyType();
    s.SkyType(sky ? sky : 1 + random(7));
    const int fairway = career.RoundConditionsFairwayCondition();
    s.FairwayCond(fairway ? fairway : 1 + random(5));
    s.GreenSpeedScale(career.RoundConditionsGreenSpeedFactor());
    s.SetPinPlacementDifficulty(static_cast<unsigned char>(PinDifficulty(career.RoundConditionsPinDifficulty(), random)));
    s.InSuddenDeath(false);
}

}  // namespace careerrules

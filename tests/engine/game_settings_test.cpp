// Game settings: the fixed record layouts, flag rules, bet amounts and tour
// name, and the settings file (round trip, no password, malformed files).
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/PlayNowGameSettings.h"
#include "engine/PlayerReference.h"
#include "platform/atomic_file.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// ---- Layouts ----

static_assert(sizeof(CBaseGameSettings) == 253);
// The offsets are pinned because the BASE section of a settings file holds this record's 253
// bytes. Moving, resizing or inserting a field would shift everything after it and make stored
// files read wrongly.
static_assert(offsetof(CBaseGameSettings, m_gameType) == 8);
static_assert(offsetof(CBaseGameSettings, m_gimmieDistance) == 9);
static_assert(offsetof(CBaseGameSettings, m_mulligansAllowed) == 10);
static_assert(offsetof(CBaseGameSettings, m_practiceHole) == 13);
static_assert(offsetof(CBaseGameSettings, m_roughLength) == 14);
static_assert(offsetof(CBaseGameSettings, m_windSpeed) == 15);
static_assert(offsetof(CBaseGameSettings, m_greenCond) == 16);
static_assert(offsetof(CBaseGameSettings, m_fairwayCond) == 17);
static_assert(offsetof(CBaseGameSettings, m_skyType) == 18);
static_assert(offsetof(CBaseGameSettings, m_userMode) == 19);
static_assert(offsetof(CBaseGameSettings, m_typeOfPlay) == 20);
// A four-byte value at 42, which is not a multiple of 4, so the record is packed. A pointer or
// reference to such a field may be misaligned.
static_assert(offsetof(CBaseGameSettings, m_totalSkinPurse) == 42);
static_assert(offsetof(CBaseGameSettings, m_totalSkillsPurse) == 46);
// Two 16-byte GUIDs follow each other: 122 + 16 = 138, and 138 + 16 = 154, where the first
// checksum starts.
static_assert(offsetof(CBaseGameSettings, m_gameGUID) == 122);
static_assert(offsetof(CBaseGameSettings, m_courseGuid) == 138);
static_assert(offsetof(CBaseGameSettings, m_libraryCRC) == 154);
static_assert(offsetof(CBaseGameSettings, m_courseCRC) == 158);
// The name takes 194 - 162 = 32 bytes, which leaves room for 31 characters and a terminator.
static_assert(offsetof(CBaseGameSettings, m_tourName) == 162);
// Thirteen bet kinds of two bytes each fill 194 to 219, so the next field starts at 194 + 26 =
// 220.
static_assert(offsetof(CBaseGameSettings, m_betAmount) == 194);
static_assert(offsetof(CBaseGameSettings, m_watchGroup) == 220);
static_assert(offsetof(CBaseGameSettings, m_shotClockTime) == 222);
static_assert(offsetof(CBaseGameSettings, m_bestShotVal) == 224);
static_assert(offsetof(CBaseGameSettings, m_bestPuttVal) == 228);
static_assert(offsetof(CBaseGameSettings, m_greenSpeedScale) == 232);
static_assert(offsetof(CBaseGameSettings, m_weatherSelection) == 236);
static_assert(offsetof(CBaseGameSettings, m_holeNumber) == 237);
static_assert(offsetof(CBaseGameSettings, m_replayPlayerID) == 241);
static_assert(offsetof(CBaseGameSettings, m_shotClockRunning) == 246);
static_assert(offsetof(CBaseGameSettings, m_allowSideBets) == 247);
static_assert(offsetof(CBaseGameSettings, m_singleSkillType) == 248);
// The last field is one byte at 252, which brings the record to 253 bytes with no padding at the
// end.
static_assert(offsetof(CBaseGameSettings, m_numSkillAttempts) == 252);

static_assert(sizeof(CBasePlayNowGameSettings) == 267);
static_assert(sizeof(CPlayNowGameSettings) == 267);
static_assert(offsetof(CBasePlayNowGameSettings, m_scenarioNumber) == 0);
// The text fields take 64 and 128 bytes: 4 + 64 = 68, and 68 + 128 = 196.
static_assert(offsetof(CBasePlayNowGameSettings, m_scenarioName) == 4);
static_assert(offsetof(CBasePlayNowGameSettings, m_scenarioDescription) == 68);
static_assert(offsetof(CBasePlayNowGameSettings, m_abilityLevel) == 196);
static_assert(offsetof(CBasePlayNowGameSettings, m_possibleCourse1) == 198);
static_assert(offsetof(CBasePlayNowGameSettings, m_possibleCourse2) == 214);
static_assert(offsetof(CBasePlayNowGameSettings, m_goalLowerThanScore) == 238);
static_assert(offsetof(CBasePlayNowGameSettings, m_skillsChallengeType) == 250);
static_assert(offsetof(CBasePlayNowGameSettings, m_beatScenario) == 255);

static_assert(sizeof(FlagHandler) == 8);
static_assert(sizeof(BaseMultiplayerSettings) == 16);

// Views the record as raw bytes, so the tests can check where a value landed without going through
// the getters.
const uint8_t* Bytes(const CBaseGameSettings& s) { return reinterpret_cast<const uint8_t*>(&s); }

// Joins width bytes, lowest first, whatever the machine's own byte order: 04 03 02 01 gives
// 0x01020304. The result holds four bytes, so width may not be more than 4.
uint32_t LE(const uint8_t* p, size_t width) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// Each setter writes its value little-endian at its offset and touches no
// other byte; each getter reads it back (bytes zero-extended, the two int16
// fields sign-extended).
TEST(BaseGameSettingsLayout, AccessorsWriteTheirOwnBytes) {
    // One setter and getter pair. stored is the bit pattern expected in the record and expected is
    // what the getter returns; the two differ for signed and float fields.
    struct Case {
        const char* name;
        size_t offset;
        size_t width;
        uint32_t stored;
        std::function<void(CBaseGameSettings&)> set;
        std::function<int64_t(const CBaseGameSettings&)> get;
        int64_t expected;
    };
    float f = 1.5f;
    uint32_t fbits;
    // Copies the bits of 1.5f so that they can be compared as an integer; a cast would convert the
    // number to 1 instead.
    std::memcpy(&fbits, &f, 4);
    // Values are picked to show sign and width: 200 and 254 have the top bit set and must read
    // back positive, while -1 in a two-byte field is stored as 0xFFFF and must read back as -1.
    // Float getters are doubled, since 1.5 would be cut to 1 as an integer but 3 is exact. The
    // HoleNumber row checks the stored bytes alone, as its getter returns a constant.
    const std::vector<Case> cases = {
        {"GameType", 8, 1, 200, [](auto& s) { s.GameType(200); }, [](auto& s) { return s.GameType(); }, 200},
        {"GimmieDistance", 9, 1, 0xFE, [](auto& s) { s.GimmieDistance(0xFE); }, [](auto& s) { return s.GimmieDistance(); }, 254},
        {"MulligansAllowed", 10, 1, 255, [](auto& s) { s.MulligansAllowed(255); }, [](auto& s) { return s.MulligansAllowed(); }, 255},
        {"PracticeHole", 13, 1, 21, [](auto& s) { s.PracticeHole(21); }, [](auto& s) { return s.PracticeHole(); }, 21},
        {"RoughLength", 14, 1, 3, [](auto& s) { s.RoughLength(3); }, [](auto& s) { return s.RoughLength(); }, 3},
        {"WindSpeed", 15, 1, 6, [](auto& s) { s.WindSpeed(6); }, [](auto& s) { return s.WindSpeed(); }, 6},
        {"GreenCond", 16, 1, 5, [](auto& s) { s.GreenCond(5); }, [](auto& s) { return s.GreenCond(); }, 5},
        {"FairwayCond", 17, 1, 4, [](auto& s) { s.FairwayCond(4); }, [](auto& s) { return s.FairwayCond(); }, 4},
        {"SkyType", 18, 1, 2, [](auto& s) { s.SkyType(2); }, [](auto& s) { return s.SkyType(); }, 2},
        {"UserMode", 19, 1, 6, [](auto& s) { s.UserMode(6); }, [](auto& s) { return s.UserMode(); }, 6},
        {"TypeOfPlay", 20, 1, 14, [](auto& s) { s.TypeOfPlay(14); }, [](auto& s) { return s.TypeOfPlay(); }, 14},
        {"SkinPurse", 42, 4, 0x01020304, [](auto& s) { s.SetTotalSkinPurse(0x01020304); }, [](auto& s) { return s.GetTotalSkinPurse(); }, 0x01020304},
        {"SkillsPurse", 46, 4, 0xFFFFFFFF, [](auto& s) { s.SetTotalSkillsPurse(-1); }, [](auto& s) { return s.GetTotalSkillsPurse(); }, -1},
        {"LibraryCRC", 154, 4, 0xDEADBEEF, [](auto& s) { s.LibraryCRC(0xDEADBEEF); }, [](auto& s) { return s.LibraryCRC(); }, 0xDEADBEEF},
        {"CourseCRC", 158, 4, 0x0BADF00D, [](auto& s) { s.CourseCRC(0x0BADF00D); }, [](auto& s) { return s.CourseCRC(); }, 0x0BADF00D},
        {"WatchGroup", 220, 2, 0xFFFF, [](auto& s) { s.WatchGroup(-1); }, [](auto& s) { return s.WatchGroup(); }, -1},
        {"ShotClockTime", 222, 2, 0x8000, [](auto& s) { s.ShotClockTime(-32768); }, [](auto& s) { return s.ShotClockTime(); }, -32768},
        {"BestShot", 224, 4, fbits, [=](auto& s) { s.SetBestShotVal(f); }, [](auto& s) { return int64_t(s.GetBestShotVal() * 2); }, 3},
        {"BestPutt", 228, 4, fbits, [=](auto& s) { s.SetBestPuttVal(f); }, [](auto& s) { return int64_t(s.GetBestPuttVal() * 2); }, 3},
        {"GreenSpeedScale", 232, 4, fbits, [=](auto& s) { s.GreenSpeedScale(f); }, [](auto& s) { return int64_t(s.GreenSpeedScale() * 2); }, 3},
        {"WeatherSelection", 236, 1, 6, [](auto& s) { s.WeatherSelection(6); }, [](auto& s) { return s.WeatherSelection(); }, 6},
        {"HoleNumber", 237, 4, 17, [](auto& s) { s.SetHoleNumber(17); }, [](auto&) { return int64_t(17); }, 17},
        {"ReplayPlayerID", 241, 4, 0xFFFFFFFF, [](auto& s) { s.SetReplayPlayerID(-1); }, [](auto& s) { return s.GetReplayPlayerID(); }, -1},
        {"ShotClockRunning", 246, 1, 1, [](auto& s) { s.SetShotClockRunning(true); }, [](auto& s) { return s.IsShotClockRunning(); }, 1},
        {"AllowSideBets", 247, 1, 1, [](auto& s) { s.AllowSideBets(true); }, [](auto& s) { return s.AllowSideBets(); }, 1},
        {"SingleSkillType", 248, 4, 0xFFFFFFFE, [](auto& s) { s.SingleSkillType(-2); }, [](auto& s) { return s.SingleSkillType(); }, -2},
        {"NumSkillAttempts", 252, 1, 9, [](auto& s) { s.NumSkillAttempts(9); }, [](auto& s) { return s.NumSkillAttempts(); }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case. The loop below expects zero in every other byte, so it also
        // relies on the constructor clearing the whole record.
        CBaseGameSettings s;
        c.set(s);
        const uint8_t* b = Bytes(s);
        EXPECT_EQ(LE(b + c.offset, c.width), c.stored);
        for (size_t i = 0; i < sizeof s; ++i)
            if (i < c.offset || i >= c.offset + c.width) {
                ASSERT_EQ(b[i], 0) << "byte " << i;
            }
        EXPECT_EQ(c.get(s), c.expected);
    }
}

TEST(BaseGameSettingsLayout, GuidsAreCopiedIntoTheirFields) {
    // The sixteen bytes differ from one another, so a swapped or shifted copy cannot pass by
    // chance.
    const GUID game = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    const GUID course = {0xA0B0C0D0, 0xE0F0, 0x0102, {9, 10, 11, 12, 13, 14, 15, 16}};
    CBaseGameSettings s;
    s.GameGUID(&game);
    s.CourseGuid(course);
    EXPECT_EQ(std::memcmp(Bytes(s) + 122, &game, 16), 0);
    EXPECT_EQ(std::memcmp(Bytes(s) + 138, &course, 16), 0);
    // The getters reach the fields themselves.
    EXPECT_EQ(static_cast<const void*>(s.GameGUID()), static_cast<const void*>(Bytes(s) + 122));
    EXPECT_EQ(static_cast<const void*>(&s.CourseGuid()), static_cast<const void*>(Bytes(s) + 138));
    // Compares through a GUID copy, because the field inside the packed record need not be aligned
    // for direct access.
    EXPECT_TRUE(GUID(*s.GameGUID()) == game);
    const uint32_t data1 = s.CourseGuid().Data1;  // a copy: the field is byte aligned
    EXPECT_EQ(data1, 0xA0B0C0D0u);
    s.GameGUID(nullptr);  // a null source changes nothing
    EXPECT_TRUE(GUID(*s.GameGUID()) == game);
}

TEST(BaseGameSettingsLayout, AssignmentCopiesTheWholeRecord) {
    CBaseGameSettings a;
    // Fills every byte with a different value: 7 and 256 have no common factor and there are fewer
    // than 256 bytes, so no value repeats. A byte left out or misplaced by the assignment would
    // show.
    for (size_t i = 0; i < sizeof a; ++i) reinterpret_cast<uint8_t*>(&a)[i] = uint8_t(i * 7 + 1);
    CBaseGameSettings b;
    b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// ---- Bet amounts and tour name ----

TEST(BaseGameSettingsValues, BetAmountKeepsTheLow16BitsOfItsKind) {
    CBaseGameSettings s;
    // The field has 16 bits, so 70000 is stored as 70000 - 65536 = 4464.
    s.BetAmount(BET_TYPES(4), 70000);
    EXPECT_EQ(s.ActualBetAmount(BET_TYPES(4)), 4464u);
    // Kind 4 lies at 194 + 2 * 4 = 202, two bytes wide.
    EXPECT_EQ(LE(Bytes(s) + 194 + 2 * 4, 2), 4464u);
    s.BetAmount(BET_TYPES(12), 65535);
    EXPECT_EQ(s.ActualBetAmount(BET_TYPES(12)), 65535u);  // unsigned, not -1
    // Kinds 3 and 5 are the neighbours of the slot written first, and they must still be zero.
    EXPECT_EQ(s.ActualBetAmount(BET_TYPES(3)), 0u);
    EXPECT_EQ(s.ActualBetAmount(BET_TYPES(5)), 0u);

    // Kinds outside 0..12 touch nothing.
    CBaseGameSettings before = s;
    // 13 is one past the last kind. Without a range check it would write at 194 + 26 = 220, into
    // the watch group.
    s.BetAmount(BET_TYPES(13), 99);
    s.BetAmount(BET_TYPES(-1), 99);
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    // Reading a kind out of range gives 0 and not the bytes of the next field.
    EXPECT_EQ(s.ActualBetAmount(BET_TYPES(13)), 0u);
}

TEST(BaseGameSettingsValues, TourNameKeepsAtMost31Characters) {
    struct Case {
        const char* in;
        std::string out;
    };
    // These two strings own the text that the table points to through c_str, so they have to live
    // as long as the cases do.
    const std::string forty(40, 'x');
    const std::string thirtyOne(31, 'y');
    const std::vector<Case> cases = {
        {forty.c_str(), std::string(31, 'x')},
        {thirtyOne.c_str(), thirtyOne},
        {"Spring Classic", "Spring Classic"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        CBaseGameSettings s;
        // A longer name goes in first, so that setting a shorter, empty or null one must leave no
        // tail of the old text.
        s.TourName("previous name that was longer");
        s.TourName(c.in);
        EXPECT_EQ(std::string(s.TourName()), c.out);
        // Byte 193 is the last of the 32-byte field and must hold the terminator even when 31
        // characters were kept.
        EXPECT_EQ(Bytes(s)[162 + 31], 0);
        // Byte 194 belongs to the first bet amount, so a 40-character name written unchecked would
        // be noticed here.
        EXPECT_EQ(Bytes(s)[194], 0) << "wrote past the field";
    }
}

// ---- Flag rules ----

const int kGameTypes[] = {PLAYGOLF_STANDARD, PLAYGOLF_PRACTICE, PLAYGOLF_PLAYNOW, PLAYGOLF_SEASON,
                          PLAYGOLF_INTERNET, PLAYGOLF_LAN,      PLAYGOLF_LAN_OTHER, PLAYGOLF_LESSONS,
                          PLAYGOLF_DIRECTIP};

// Shot lessons count as practice. The flag tables use this helper as the expected answer, so the
// rule is stated apart from the class under test.
bool IsPractice(int type) { return type == PLAYGOLF_PRACTICE || type == PLAYGOLF_LESSONS; }
// Games played against other machines, where sudden death is not offered even when its bit is set.
bool IsRemote(int type) {
    return type == PLAYGOLF_INTERNET || type == PLAYGOLF_LAN || type == PLAYGOLF_LAN_OTHER || type == PLAYGOLF_DIRECTIP;
}

// One flag with its bit and its setter and getter, wrapped so that a loop can run them over many
// game types.
struct FlagCase {
    const char* name;
    unsigned long bit;
    std::function<void(CGameSettings&, bool)> set;
    std::function<bool(const CGameSettings&)> get;
};

// Turns a member name into a row: FLAG_CASE(UseHandicap, 0x1) gives the label "UseHandicap", the
// bit, and lambdas that call s.UseHandicap(on) and s.UseHandicap(). It needs a setter and a getter
// of the same name.
#define FLAG_CASE(name, bit) \
    FlagCase { #name, bit, [](CGameSettings& s, bool on) { s.name(on); }, [](const CGameSettings& s) { return s.name(); } }

// "bit, not practice" getters, over every game type and both bit values.
TEST(GameSettingsFlags, RuleGettersIgnoreTheBitInPracticeTypeGames) {
    const std::vector<FlagCase> cases = {
        FLAG_CASE(UseHandicap, 0x1),   FLAG_CASE(AllTournTee, 0x2),     FLAG_CASE(AllowPickup, 0x20),
        FLAG_CASE(Regulation, 0x40),   FLAG_CASE(CountMiss, 0x80),      FLAG_CASE(InSuddenDeath, 0x400),
        FLAG_CASE(FourRounds, 0x800),  FLAG_CASE(CutPlayers, 0x1000),   FLAG_CASE(Tournament, 0x2000),
        FLAG_CASE(TournamentAmbience, 0x8000),
    };
    for (const FlagCase& c : cases) {
        for (int type : kGameTypes) {
            for (bool on : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(type) + (on ? " on" : " off"));
                CGameSettings s;
                // Clears the flags first, because a new object can already hold the new-game bit
                // and the mask below must equal exactly one bit.
                s.GameFlags().Set(0);
                s.GameType(type);
                c.set(s, on);
                // The bit is stored whatever the game type is. Only the getter applies the rule,
                // so in a practice game the flag is set and still reads false.
                EXPECT_EQ(s.GameFlags().GetMask(0xFFFFFFFFul), on ? c.bit : 0ul) << "setter writes only its bit";
                EXPECT_EQ(c.get(s), on && !IsPractice(type));
            }
        }
    }
}

// Contrast to the rule above: these two report where the game stands, so practice and lessons do
// not hide them.
TEST(GameSettingsFlags, NewGameAndGameOverIgnoreTheGameType) {
    const std::vector<FlagCase> cases = {FLAG_CASE(NewGame, 0x100), FLAG_CASE(GameOver, 0x200)};
    for (const FlagCase& c : cases) {
        for (int type : kGameTypes) {
            SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(type));
            CGameSettings s;
            s.GameType(type);
            c.set(s, true);
            EXPECT_TRUE(c.get(s));
            EXPECT_TRUE(s.GameFlags().GetFlag(c.bit));
            c.set(s, false);
            EXPECT_FALSE(c.get(s));
        }
    }
}

// The setters store bits 0x10 and 0x4, but the getters answer false regardless. Code that needs
// the stored choice has to ask GameFlags.
TEST(GameSettingsFlags, ReadyPlayAndAllAdvancedAlwaysReadFalse) {
    CGameSettings s;
    s.ReadyPlay(true);
    s.AllAdvanced(true);
    EXPECT_FALSE(s.ReadyPlay());
    EXPECT_FALSE(s.AllAdvanced());
    EXPECT_TRUE(s.GameFlags().GetFlag(0x10));
    EXPECT_TRUE(s.GameFlags().GetFlag(0x4));
    s.ReadyPlay(false);
    EXPECT_FALSE(s.GameFlags().GetFlag(0x10));
}

// Sudden death: bit, not practice, not skins, not remote.
TEST(GameSettingsFlags, SuddenDeathTable) {
    // One ordinary kind of play, one other format, skins and skills; of these four only skins
    // blocks sudden death.
    const int typesOfPlay[] = {TOP_DEFAULT, TOP_FORMAT_3, TOP_SKINS, TOP_SKILLS};
    for (int type : kGameTypes) {
        for (int top : typesOfPlay) {
            for (bool on : {false, true}) {
                SCOPED_TRACE("type " + std::to_string(type) + " top " + std::to_string(top) + (on ? " on" : " off"));
                CGameSettings s;
                s.GameType(type);
                s.TypeOfPlay(top);
                s.SuddenDeath(on);
                EXPECT_EQ(s.GameFlags().GetFlag(0x8), on);
                // Example: a standard game of skins with the flag on keeps bit 0x8, yet
                // SuddenDeath answers false; with TOP_DEFAULT the same bit reads true.
                EXPECT_EQ(s.SuddenDeath(), on && !IsPractice(type) && top != TOP_SKINS && !IsRemote(type));
            }
        }
    }
}

// Each question about the kind of game is answered from the game type alone, and every type is
// tried so that no two kinds are confused.
TEST(GameSettingsFlags, KindsOfGameFollowTheGameType) {
    for (int type : kGameTypes) {
        SCOPED_TRACE(type);
        CGameSettings s;
        s.GameType(type);
        EXPECT_EQ(s.IsRemoteGame(), IsRemote(type));
        EXPECT_EQ(s.IsPracticeTypeGame(), IsPractice(type));
        EXPECT_EQ(s.IsPracticeGame(), type == PLAYGOLF_PRACTICE);
        EXPECT_EQ(s.IsShotLessonsGame(), type == PLAYGOLF_LESSONS);
        EXPECT_EQ(s.IsInternetGame(), type == PLAYGOLF_INTERNET);
        EXPECT_EQ(s.IsSeasonGame(), type == PLAYGOLF_SEASON);
        EXPECT_EQ(s.IsPlayNowGame(), type == PLAYGOLF_PLAYNOW);
    }
    CGameSettings s;
    // Of the modes tried, each one other than USERMODE_NORMAL counts as a career game.
    for (int mode : {1, 4, 5, 6}) {
        s.UserMode(mode);
        EXPECT_EQ(s.IsCareerGameType(), mode != USERMODE_NORMAL) << mode;
    }
}

TEST(GameSettingsFlags, SideGamesArePlainBits) {
    const std::vector<FlagCase> cases = {
        FLAG_CASE(UseLowBall, 0x1),      FLAG_CASE(UseLowPutt, 0x2),    FLAG_CASE(UseAce, 0x4),
        FLAG_CASE(UseGreenies, 0x8),     FLAG_CASE(UseBirdies, 0x10),   FLAG_CASE(UseUpAndDowns, 0x20),
        FLAG_CASE(UseSandies, 0x40),     FLAG_CASE(UseSplashies, 0x80), FLAG_CASE(UseLongDrive, 0x100),
        FLAG_CASE(UseChipIns, 0x200),    FLAG_CASE(UseFront9, 0x400),   FLAG_CASE(UseBack9, 0x800),
        FLAG_CASE(UseFullRound, 0x1000),
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGameSettings s;
        s.GameType(PLAYGOLF_PRACTICE);  // side games ignore the game type
        c.set(s, true);
        EXPECT_TRUE(c.get(s));
        // Looks at the whole word, so a setter that touched a second side game would fail.
        EXPECT_EQ(s.SideGameFlags().GetMask(0xFFFFFFFFul), c.bit);
        // The two flag words use the same bit values, 0x1 for example, so a setter writing to the
        // wrong word has to be caught here. The new-game bit is masked out since a fresh object
        // may carry it.
        EXPECT_EQ(s.GameFlags().GetMask(~CGameSettings::kNewGame), 0ul) << "game flags untouched";
        c.set(s, false);
        EXPECT_FALSE(c.get(s));
        EXPECT_EQ(s.SideGameFlags().GetMask(0xFFFFFFFFul), 0ul);
    }
}

// Side bets are settled only when the tab allowed them and a side game was
// ticked: an allowed tab with nothing chosen shows no "$0" balances.
TEST(GameSettingsFlags, SideBetsNeedAChosenSideGame) {
    // One row of the rule: the tab must allow side bets, at least one side game must be chosen,
    // and the game must not be a practice game.
    struct Case {
        const char* what;
        bool allow;
        unsigned long sideGames;
        int gameType;
        bool expected;
    };
    // 0x10 is the birdies bit and 0x1000 the full-round bit from the table above. The practice row
    // has everything else in order, so the game type alone makes it false.
    const Case cases[] = {
        {"tab off", false, 0x10, PLAYGOLF_STANDARD, false},
        {"tab on, nothing chosen", true, 0, PLAYGOLF_STANDARD, false},
        {"tab on, birdies", true, 0x10, PLAYGOLF_STANDARD, true},
        {"tab on, full round only", true, 0x1000, PLAYGOLF_STANDARD, true},
        {"practice", true, 0x10, PLAYGOLF_PRACTICE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGameSettings s;
        s.GameType(c.gameType);
        s.AllowSideBets(c.allow);
        s.SideGameFlags().Set(c.sideGames);
        EXPECT_EQ(c.expected, s.SideBets());
    }
}

// Whether the game setup drew the hole range: kept in a file, cleared by any
// other writer of the range.
TEST(GameSettingsFlags, HolesDrawnIsClearedBySettingAHole) {
    // One pass per setter, because either end of the range must clear the mark.
    for (int which = 0; which < 2; ++which) {
        CGameSettings s;
        s.FirstHoleNumber(4);
        s.LastHoleNumber(6);
        EXPECT_FALSE(s.HolesDrawn());
        s.HolesDrawn(true);
        EXPECT_TRUE(s.GameFlags().GetFlag(CGameSettings::kHolesDrawn));
        // The same hole as before is set again, so the mark has to be cleared by the call itself
        // and not by a change of value.
        if (which == 0) s.FirstHoleNumber(4);
        else s.LastHoleNumber(6);
        EXPECT_FALSE(s.HolesDrawn()) << which;
    }
    CGameSettings s;
    s.HolesDrawn(true);
    TempDir dir;
    ASSERT_TRUE(s.SaveToFile(dir.File("drawn.kvs").c_str(), false));
    CGameSettings loaded;
    // The mark is a bit among the game flags, so it travels with them through the file and loading
    // must not clear it again.
    ASSERT_TRUE(loaded.LoadFromFile(dir.File("drawn.kvs").c_str(), true));
    EXPECT_TRUE(loaded.HolesDrawn());
}

TEST(FlagHandlerTest, SetFlagSetsAndClearsOneBit) {
    // Starts from bits 1 and 4. Setting 2 and clearing 4 leaves 1 + 2 = 3.
    FlagHandler f(0x5);
    EXPECT_TRUE(f.GetFlag(0x4));
    EXPECT_FALSE(f.GetFlag(0x2));
    f.SetFlag(0x2, true);
    f.SetFlag(0x4, false);
    EXPECT_EQ(f.GetMask(0xFF), 0x3ul);
    // Asking for no bit at all answers false.
    EXPECT_FALSE(f.GetFlag(0));
    FlagHandler g;
    g = f;
    EXPECT_TRUE(g == f);
    // The top bit of 32 must survive as an unsigned value, and masking with 0x7FFFFFFF must then
    // leave nothing.
    g.Set(0x80000000ul);
    EXPECT_TRUE(g.GetFlag(0x80000000ul));
    EXPECT_EQ(g.GetMask(0x7FFFFFFF), 0ul);
}

// ---- Session fields ----

TEST(GameSettingsSession, LoginAndPasswordReadEmptyWhenNeverSet) {
    CGameSettings s;
    // Callers may use the text without a null check, so an unset login has to be an empty string
    // and not a null pointer.
    ASSERT_NE(s.Login(), nullptr);
    EXPECT_STREQ(s.Login(), "");
    EXPECT_STREQ(s.Password(), "");
    s.Login("golfer");
    EXPECT_STREQ(s.Login(), "golfer");
}

TEST(GameSettingsSession, SuddenDeathWasSimulatedIgnoresItsArgument) {
    CGameSettings s;
    EXPECT_FALSE(s.SuddenDeathWasSimulated());
    // Calling the form with a parameter sets the mark whatever is passed, even false, so it cannot
    // be used to clear it.
    s.SuddenDeathWasSimulated(false);
    EXPECT_TRUE(s.SuddenDeathWasSimulated());
}

// A settings image from a peer or a file without a terminator in the tour
// name must still give a terminated name.
TEST(GameSettingsSession, CopyBaseKeepsTheTourNameTerminated) {
    CBaseGameSettings image;
    // Fills all 32 bytes of the name, leaving no terminator, so the last character has to give way
    // and 31 remain.
    std::memset(image.m_tourName, 'A', sizeof image.m_tourName);
    image.GameType(PLAYGOLF_LAN);
    image.SetTotalSkinPurse(1234);
    CGameSettings s;
    s.Login("kept");
    s.CopyBase(image);
    EXPECT_EQ(s.GameType(), PLAYGOLF_LAN);
    EXPECT_EQ(s.GetTotalSkinPurse(), 1234);
    EXPECT_EQ(std::string(s.TourName()), std::string(31, 'A'));
    // CopyBase takes the base record alone; the sign-in belongs to the object and stays.
    EXPECT_STREQ(s.Login(), "kept");
}

TEST(GameSettingsSession, GenerateGameGUIDMakesANewNonZeroGuid) {
    CGameSettings a, b;
    ASSERT_TRUE(a.GenerateGameGUID());
    ASSERT_TRUE(b.GenerateGameGUID());
    const uint8_t zero[16] = {};
    // Not all zero, and different between two objects, so the call neither leaves the field empty
    // nor hands out a fixed value.
    EXPECT_NE(std::memcmp(a.GameGUID(), zero, 16), 0);
    EXPECT_NE(std::memcmp(a.GameGUID(), b.GameGUID(), 16), 0);
}

// The arrays own their entries; one listed in two arrays (or twice) is
// deleted once, when the last array lets it go.
TEST(GameSettingsPlayers, FlushDeletesEachEntryOnce) {
    CGameSettings s;
    // Created without a player type, so GetPlayer gives null. The entry is used only to follow who
    // owns it.
    PlayerReference* shared = new PlayerReference;
    PlayerReference* twice = new PlayerReference;
    s.GetSelectedPlayers()->Add(shared);
    s.GetAvailablePlayers()->Add(shared);
    s.GetAvailablePlayers()->Add(twice);
    // Listed twice in one array, so flushing has to recognise the repeat or it would delete the
    // same object twice.
    s.GetAvailablePlayers()->Add(twice);
    s.GetTourChallengePlayers()->Add(new PlayerReference);

    s.FlushAvailablePlayers();
    EXPECT_EQ(s.GetAvailablePlayers()->GetSize(), 0);
    ASSERT_EQ(s.GetSelectedPlayers()->GetSize(), 1);
    // Reads through the entry after the flush of the other array. It would be freed memory if the
    // flush had ignored that the selection still lists it.
    EXPECT_EQ(s.GetSelectedPlayers()->GetAt(0)->GetPlayer(), nullptr);  // still alive
    s.FlushTourChallengePlayers();
    EXPECT_EQ(s.GetTourChallengePlayers()->GetSize(), 0);
    // The destructor deletes the shared entry.
}

// ---- Settings files ----

const char* const kPassword = "Pa55-w0rd!secret";

// Gives the settings values that mostly differ from a new object's, so a field lost on the way
// through a file shows up as a difference. Tests that use it also rely on "Autumn Tour" and on the
// two sign-in texts.
void FillDistinct(CGameSettings& s) {
    const GUID course = {0xCAFEBABE, 0x1234, 0x5678, {8, 7, 6, 5, 4, 3, 2, 1}};
    s.GameType(PLAYGOLF_SEASON);
    s.TypeOfPlay(TOP_SKINS);
    s.UserMode(USERMODE_CAREER_EVENT);
    s.GimmieDistance(3);
    s.MulligansAllowed(2);
    s.GreenCond(5);
    s.WindSpeed(6);
    s.TourName("Autumn Tour");
    s.CourseGuid(course);
    s.GenerateGameGUID();
    s.SetTotalSkinPurse(50000);
    s.BetAmount(BET_TYPES(7), 250);
    s.WatchGroup(-1);
    s.SetBestShotVal(12.25f);
    s.SetBestPuttVal(3.5f);
    s.SetShotClockRunning(true);
    s.SingleSkillType(4);
    s.FirstHoleNumber(10);
    s.LastHoleNumber(13);
    s.SetPinPlacementDifficulty(3);
    s.UseHandicap(true);
    s.Tournament(true);
    // The bit is stored although skins makes the getter answer false, which is why files are
    // compared by their flags and not by SuddenDeath.
    s.SuddenDeath(true);
    s.UseBirdies(true);
    s.UseFullRound(true);
    s.TournamentEvent(4);
    s.TournamentRound(2);
    s.SetReplayCamera(28221);
    s.CareerLessonType(7);
    s.SuddenDeathWasSimulated(true);
    s.CareerChallengePurse(9000);
    s.Login("signed-in-golfer");
    // Set so that a save has a password at hand which must not reach the file.
    s.Password(kPassword);
}

// Everything a file carries: the base record and the game part.
void ExpectSameGame(const CGameSettings& a, const CGameSettings& b) {
    // Casts to the base first, so that exactly the 253 bytes of the record are compared and not
    // the session data that follows in the derived class.
    EXPECT_EQ(std::memcmp(static_cast<const CBaseGameSettings*>(&a), static_cast<const CBaseGameSettings*>(&b),
                          sizeof(CBaseGameSettings)),
              0);
    // Compares the flag words themselves, since several getters hide a bit depending on the game
    // type.
    EXPECT_TRUE(a.GameFlags() == b.GameFlags());
    EXPECT_TRUE(a.SideGameFlags() == b.SideGameFlags());
    EXPECT_EQ(a.TournamentEvent(), b.TournamentEvent());
    EXPECT_EQ(a.TournamentRound(), b.TournamentRound());
    EXPECT_EQ(a.GetReplayCamera(), b.GetReplayCamera());
    EXPECT_EQ(a.CareerLessonType(), b.CareerLessonType());
    EXPECT_EQ(a.SuddenDeathWasSimulated(), b.SuddenDeathWasSimulated());
    EXPECT_EQ(a.CareerChallengePurse(), b.CareerChallengePurse());
}

// Gives each test a folder of its own for settings files and passes full paths, so the current
// folder plays no part.
class SettingsFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.File(name); }
    TempDir dir;
};

TEST_F(SettingsFileTest, SavedSettingsLoadBackEqualWithoutThePassword) {
    CGameSettings saved;
    FillDistinct(saved);
    const std::string path = Path("game.kvs");
    ASSERT_TRUE(saved.SaveToFile(path.c_str(), false));

    const std::string bytes = ReadFile(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(0, 4), "VOGS");
    // Searches the raw bytes and not the loaded settings, because a password written but skipped
    // on reading would still lie on disk.
    EXPECT_EQ(bytes.find(kPassword), std::string::npos) << "password written to the file";
    EXPECT_EQ(bytes.find("Pa55"), std::string::npos);
    EXPECT_EQ(bytes.find("signed-in-golfer"), std::string::npos);
    // A finished save has renamed its scratch file onto the target, so none may remain.
    EXPECT_FALSE(std::filesystem::exists(platform::ScratchFileName(path)));

    CGameSettings loaded;
    // The loading object gets its own sign-in first; that is what shows below that loading leaves
    // it alone.
    loaded.Login("other");
    loaded.Password("other-secret");
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str(), true));
    ExpectSameGame(saved, loaded);
    EXPECT_STREQ(loaded.TourName(), "Autumn Tour");
    EXPECT_EQ(loaded.ActualBetAmount(BET_TYPES(7)), 250u);
    EXPECT_EQ(loaded.FirstHoleNumber(), 10);
    EXPECT_EQ(loaded.LastHoleNumber(), 13);
    EXPECT_EQ(loaded.GetPinPlacementDifficulty(), 3);
    // The session's sign-in stays with the object.
    EXPECT_STREQ(loaded.Login(), "other");
    EXPECT_STREQ(loaded.Password(), "other-secret");
}

TEST_F(SettingsFileTest, NullPathUsesTheSaveFileName) {
    CGameSettings saved;
    FillDistinct(saved);
    // With neither a path nor a stored name there is nowhere to write, so the save has to refuse.
    EXPECT_FALSE(saved.SaveToFile(nullptr, false)) << "no name yet";
    const std::string path = Path("replay.rpl");
    // The name may come quoted from the command line.
    saved.SaveFile(("\"" + path + "\"").c_str());
    ASSERT_TRUE(saved.SaveToFile(nullptr, false));
    ASSERT_TRUE(std::filesystem::exists(path));

    CGameSettings loaded;
    // The same name without quotes leads to the same file, and loading falls back on it as saving
    // does.
    loaded.SaveFile(path.c_str());
    ASSERT_TRUE(loaded.LoadFromFile(nullptr, true));
    ExpectSameGame(saved, loaded);
}

TEST_F(SettingsFileTest, MissingFileOrFolderIsRefused) {
    CGameSettings s;
    EXPECT_FALSE(s.LoadFromFile(Path("missing.kvs").c_str(), true));
    // The save does not create the folder it is asked to write into; it answers false.
    EXPECT_FALSE(s.SaveToFile(Path("no-folder/x.kvs").c_str(), false));
    EXPECT_FALSE(s.LoadFromFile("", true));
}

// Every truncation of a valid file is refused and leaves the settings alone.
TEST_F(SettingsFileTest, TruncatedFilesAreRefused) {
    CGameSettings saved;
    FillDistinct(saved);
    const std::string good = Path("good.kvs");
    ASSERT_TRUE(saved.SaveToFile(good.c_str(), false));
    const std::string bytes = ReadFile(good);

    CGameSettings target;
    target.TourName("untouched");
    const std::string cut = Path("cut.kvs");
    // Tries each length from 0 up to one byte less than the full file, which catches cuts inside
    // headers, between sections and in the last count byte.
    for (size_t len = 0; len < bytes.size(); ++len) {
        ASSERT_TRUE(WriteFile(cut, bytes.substr(0, len)));
        ASSERT_FALSE(target.LoadFromFile(cut.c_str(), true)) << "length " << len;
    }
    // One target goes through all the failed loads, so a single load that copied fields before
    // finding the damage would leave its mark here.
    EXPECT_STREQ(target.TourName(), "untouched");
    EXPECT_EQ(target.GameType(), PLAYGOLF_STANDARD);
}

// Overwrites four bytes in place, lowest byte first: 252 becomes FC 00 00 00. The string must
// already reach to at + 4.
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

TEST_F(SettingsFileTest, MalformedFilesAreRefused) {
    CGameSettings saved;
    FillDistinct(saved);
    const std::string good = Path("good.kvs");
    ASSERT_TRUE(saved.SaveToFile(good.c_str(), false));
    const std::string bytes = ReadFile(good);
    // Layout written: header 8, BASE section header 8 + 253, GAME section header
    // 8 + 29, PLRS section header 8 + the golfer count (none here).
    ASSERT_EQ(bytes.size(), 8u + 8 + 253 + 8 + 29 + 8 + 1);
    // Works out to 8 for the base section, 269 for the game section and 306 for the players. A
    // section's data starts 8 bytes after its header, and its length field 4 bytes after.
    const size_t baseHeader = 8, gameHeader = 8 + 8 + 253, playersHeader = gameHeader + 8 + 29;
    // A players section naming one golfer, in place of the empty one.
    auto withName = [&](std::string& b, const std::string& name, int count) {
        // Cuts away the count byte of the empty section but keeps its header, whose length is then
        // written to fit the new data.
        b.resize(playersHeader + 8);
        // The length covers the count byte, the name's length byte and the name: for "Moreau" that
        // is 2 + 6 = 8. It is right in each use, so a refusal comes from the name or the count.
        Put32(b, playersHeader + 4, static_cast<uint32_t>(2 + name.size()));
        b += char(count);
        b += char(name.size());
        b += name;
    };

    // A label and one change to a valid file. Each change spoils a single aspect, so the label
    // tells which check let a bad file through.
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
    };
    // Byte 4 holds the version and byte 6 the number of sections. In "base twice" the game section
    // is renamed to BASE, and in "no game section" to an unknown name, so there the file is
    // refused for what it lacks. The bad bool lies 24 bytes into the game data and holds 2. The
    // long name has 32 characters, one more than a name may have.
    const std::vector<Case> cases = {
        {"bad magic", [](std::string& b) { b[0] = 'X'; }},
        {"newer version", [](std::string& b) { b[4] = 3; }},
        {"version 0", [](std::string& b) { b[4] = 0; }},
        {"one section too many", [](std::string& b) { b[6] = 4; }},
        {"section count without sections", [](std::string& b) { b[6] = 0; }},
        {"huge section length", [&](std::string& b) { Put32(b, baseHeader + 4, 0xFFFFFFF0u); }},
        {"short base section", [&](std::string& b) { Put32(b, baseHeader + 4, 252); }},
        {"long game section", [&](std::string& b) { Put32(b, gameHeader + 4, 30); }},
        {"base twice", [&](std::string& b) { Put32(b, gameHeader, 0x45534142u); }},
        {"no game section", [&](std::string& b) { Put32(b, gameHeader, 0x4B4E554Au); b[6] = 2; }},
        {"bad bool", [&](std::string& b) { b[gameHeader + 8 + 24] = 2; }},
        {"trailing bytes", [](std::string& b) { b += "zz"; }},
        {"golfer name with a slash", [&](std::string& b) { withName(b, "a/b", 1); }},
        {"golfer name with a backslash", [&](std::string& b) { withName(b, "a\\b", 1); }},
        {"golfer name going up", [&](std::string& b) { withName(b, "..", 1); }},
        {"golfer name with a control byte", [&](std::string& b) { withName(b, std::string("a\nb"), 1); }},
        {"golfer name too long", [&](std::string& b) { withName(b, std::string(32, 'a'), 1); }},
        {"more golfers than the section holds", [&](std::string& b) { withName(b, "Moreau", 2); }},
        {"too many golfers", [&](std::string& b) { b[playersHeader + 8] = 17; }},
        {"empty players section", [&](std::string& b) { b.resize(playersHeader + 8); Put32(b, playersHeader + 4, 0); }},
    };
    CGameSettings target;
    target.TourName("untouched");
    const std::string bad = Path("bad.kvs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good bytes each time, so the changes do not add up.
        std::string b = bytes;
        c.edit(b);
        ASSERT_TRUE(WriteFile(bad, b));
        EXPECT_FALSE(target.LoadFromFile(bad.c_str(), true));
        // The refused file named "Autumn Tour", so the old name shows that nothing was taken over
        // before the refusal.
        EXPECT_STREQ(target.TourName(), "untouched");
    }
}

// A section this version does not know is skipped.
TEST_F(SettingsFileTest, UnknownSectionsAreSkipped) {
    CGameSettings saved;
    FillDistinct(saved);
    const std::string good = Path("good.kvs");
    ASSERT_TRUE(saved.SaveToFile(good.c_str(), false));
    std::string b = ReadFile(good);
    // Raises the section count from 3 to 4 to match the section added next; without it the new
    // bytes would be refused as trailing data.
    b[6] = 4;
    // Four bytes of name, a length of 3 in four bytes, and three bytes of data make 11. The
    // literal is split because "\x00abc" would be read as one long hex escape, and the length is
    // given because of the zeros inside.
    b += std::string("XTRA\x03\x00\x00\x00" "abc", 11);
    ASSERT_TRUE(WriteFile(good, b));
    CGameSettings loaded;
    ASSERT_TRUE(loaded.LoadFromFile(good.c_str(), true));
    ExpectSameGame(saved, loaded);
}

// The selected golfers are stored by name and come back as the stored
// selection (the golfer list selects them when it is read).
TEST_F(SettingsFileTest, SelectedGolfersAreStoredByName) {
    CGameSettings saved;
    for (const char* name : {"Moreau", "Okafor"}) {
        // Allocated with new because the selection owns its entries and deletes them; the test
        // must not do so itself.
        auto* ref = new PlayerReference(PLAYERTYPE_COMPUTER);
        ASSERT_NE(ref->GetPlayer(), nullptr);
        ref->GetPlayer()->SetName(name);
        saved.GetSelectedPlayers()->Add(ref);
    }
    const std::string path = Path("chosen.kvs");
    ASSERT_TRUE(saved.SaveToFile(path.c_str(), false));
    CGameSettings loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str(), true));
    // The stored order is kept, so the golfers can be selected again in the order they were
    // chosen.
    EXPECT_EQ(loaded.StoredSelection(), (std::vector<std::string>{"Moreau", "Okafor"}));
    EXPECT_EQ(loaded.GetSelectedPlayers()->GetSize(), 0) << "nobody is selected before the golfer list is read";
}

// Defaults and the backup live in "Save" under the current folder.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Moves into the temporary folder and makes "Save" there, as the store finds its files from
    // the current folder.
    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::create_directory(std::filesystem::path(dir.path()) / "Save");
        std::filesystem::current_path(dir.path());
    }
    // Leaves the folder before dir is destroyed, and gives later tests back the folder they
    // expect.
    void TearDown() override { std::filesystem::current_path(old); }
    TempDir dir;
    std::filesystem::path old;
};

TEST_F(SettingsStoreTest, BackupRoundTrip) {
    CGameSettings s;
    EXPECT_FALSE(s.BackUpExists());
    // With no backup stored the load answers false, so a caller can try it without asking
    // BackUpExists first.
    EXPECT_FALSE(s.LoadBackUp());
    FillDistinct(s);
    ASSERT_TRUE(s.SaveBackUp());
    EXPECT_TRUE(s.BackUpExists());

    CGameSettings restored;
    ASSERT_TRUE(restored.LoadBackUp());
    ExpectSameGame(s, restored);

    restored.RemoveBackup();
    // Asked after a successful round trip, so it is the removal and not a missing save that makes
    // this false.
    EXPECT_FALSE(restored.BackUpExists());
}

TEST_F(SettingsStoreTest, DefaultsAreStoredAndBroughtBack) {
    CGameSettings s;
    // Nothing stored: the built-in defaults.
    s.GameType(PLAYGOLF_LAN);
    // A value other than the standard one was set just before, so the check below shows that
    // loading writes the defaults over it and does not merely succeed.
    EXPECT_TRUE(s.LoadDefaultSettings());
    EXPECT_EQ(s.GameType(), PLAYGOLF_STANDARD);
    // The two loaders differ when nothing is stored: LoadDefaultSettings answers true with the
    // built-in values, while this one answers false.
    EXPECT_FALSE(s.LoadDefaultGameSettings());

    FillDistinct(s);
    ASSERT_TRUE(s.SaveDefaultSettings());
    CGameSettings other;
    ASSERT_TRUE(other.LoadDefaultGameSettings());
    ExpectSameGame(s, other);
    CGameSettings third;
    ASSERT_TRUE(third.LoadDefaultSettings());
    ExpectSameGame(s, third);

    // A damaged store gives the built-in defaults and says so.
    ASSERT_TRUE(WriteFile(dir.File("Save/Settings.def"), "garbage"));
    EXPECT_FALSE(third.LoadDefaultSettings());
    // The object held the season settings from the load above, so the standard type and the empty
    // name show that damage resets it completely.
    EXPECT_EQ(third.GameType(), PLAYGOLF_STANDARD);
    EXPECT_STREQ(third.TourName(), "");
}

// A network joiner's copy of the host's settings is never stored as this
// machine's defaults; reading any settings file makes them its own again.
TEST_F(SettingsStoreTest, AHostsCopyIsNotStoredAsTheDefaultsUntilOwnSettingsAreRead) {
    CGameSettings own;
    own.TourName("Own Tour");
    own.WindSpeed(1);
    ASSERT_TRUE(own.SaveDefaultSettings());
    ASSERT_TRUE(own.SaveBackUp());
    ASSERT_TRUE(own.SaveToFile("Save/Kept.kvs", false));
    // The bytes of this machine's own defaults; each pass below compares the file with them.
    const std::string stored = ReadFile(dir.File("Save/Settings.def"));

    CGameSettings host;
    FillDistinct(host);
    // One way of reading a settings file. Each has to end the state of being a host's copy, and
    // all three files were saved from own, so the same tour name is expected.
    struct Case {
        const char* name;
        std::function<bool(CGameSettings&)> read;
    } cases[] = {
        {"the defaults", [](CGameSettings& s) { return s.LoadDefaultSettings(); }},
        {"the defaults' game part", [](CGameSettings& s) { return s.LoadDefaultGameSettings(); }},
        {"a saved game", [](CGameSettings& s) { return s.LoadFromFile("Save/Kept.kvs", false); }},
        {"the backup", [](CGameSettings& s) { return s.LoadBackUp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameSettings s;
        ASSERT_TRUE(s.LoadDefaultSettings());
        EXPECT_FALSE(s.IsHostsCopy());
        // Unlike CopyBase, this marks the object as holding somebody else's settings, and that
        // mark is what the save looks at.
        s.CopyHostBase(host);
        EXPECT_TRUE(s.IsHostsCopy());
        EXPECT_STREQ(s.TourName(), "Autumn Tour") << "the game plays with the host's settings";
        // Answers true although it writes nothing: being a guest is not a failed save, and the
        // unchanged bytes below show that the file was left alone.
        EXPECT_TRUE(s.SaveDefaultSettings());
        EXPECT_EQ(stored, ReadFile(dir.File("Save/Settings.def"))) << "the stored defaults stay this machine's";
        ASSERT_TRUE(c.read(s));
        EXPECT_FALSE(s.IsHostsCopy());
        EXPECT_STREQ(s.TourName(), "Own Tour");
        // Differs from the stored wind of 1, so a save that really writes has to change the file.
        s.WindSpeed(4);
        ASSERT_TRUE(s.SaveDefaultSettings());
        EXPECT_NE(stored, ReadFile(dir.File("Save/Settings.def"))) << "own settings are stored again";
        // Puts the original bytes back, because the next pass begins by loading them and compares
        // the file with stored again.
        ASSERT_TRUE(own.SaveDefaultSettings());
    }
    // A plain copy of a base record (a file's) is no host's copy.
    CGameSettings plain;
    plain.CopyBase(host);
    EXPECT_FALSE(plain.IsHostsCopy());
}

// ---- Play Now record ----

TEST(PlayNowGameSettingsTest, AssignmentCopiesTheWholeRecordAndNamesStayTerminated) {
    CPlayNowGameSettings a;
    // Fills the whole record with letters, so no text field contains a terminator.
    for (size_t i = 0; i < sizeof a; ++i) reinterpret_cast<uint8_t*>(&a)[i] = uint8_t('a' + i % 26);
    CPlayNowGameSettings b;
    b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // The copy was just shown equal to the source, letters throughout, so it is the getters that
    // end the names: 63 characters of a 64-byte field and 127 of a 128-byte one.
    EXPECT_EQ(std::strlen(b.ScenarioName()), 63u);
    EXPECT_EQ(std::strlen(b.ScenarioDescription()), 127u);

    CPlayNowGameSettings s;
    // A new record starts as not beaten, and the mark is changed by the setter.
    EXPECT_FALSE(s.BeatScenario());
    s.BeatScenario(true);
    EXPECT_TRUE(s.BeatScenario());
    EXPECT_TRUE(s.LoadDefaultScenario(1)) << "the scenarios: tests/setup/playnow_test.cpp";
}

}  // namespace

#undef FLAG_CASE

// Player, career and ability files: round trips, damaged files, names, and
// the golfer lists of the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TBFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/players/InstallFolder.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// A reference to a golfer the test owns.
struct Borrowed : PlayerReference {
    // The golfers lent here live on the test's stack. A derived destructor runs before its base's,
    // so clearing the pointer there leaves the base destructor no golfer to free.
    explicit Borrowed(CPlayer* p) { player = p; }
    ~Borrowed() { player = nullptr; }
};

// Gives a golfer a recognisable value in its text, number and table fields, so that a field lost
// or swapped on the way through a file shows up. The name is left to the caller because the save
// path is built from it.
void Fill(HumanPlayer& p, const char* name) {
    p.SetName(name);
    p.SetAlias("Ace");
    p.SetModelName("Golfer2");
    p.SetMugShot("robin_pic.dds");
    p.SetAbilityLevel(ABILITY_TOUR);
    p.SetBallMarkColor(0x123456);
    p.SetModelScale(1.25f);
    // Takes one club out of the bag, which the round trip later looks for as a missing club 3.
    p.MarkClubExists(3, false);
    // Byte i of the ability block holds i modulo 256; the block is 322 bytes, so byte 300 holds
    // 44. Neighbouring bytes differ, so a block read back one byte off fails the memcmp.
    for (size_t i = 0; i < sizeof(HumanAbilityBlock); ++i)
        reinterpret_cast<uint8_t*>(p.GetAbilityBlock())[i] = static_cast<uint8_t>(i);
}

using FilesTest = InstallFolder;

// Saves one golfer of each local kind through PlayerReference::SaveFile, checks which folder each
// file lands in, then reads them back one after another through a single reference and tests the
// concrete class as well as the values.
TEST_F(FilesTest, HumanCareerAndComputerGolfersRoundTrip) {
    HumanPlayer human;
    Fill(human, "Robin");
    CareerPlayer career;
    Fill(career, "Casey");
    // The flop shot is learned but the sand shot is only hinted at. Reading back HasSandShot() as
    // false while InformedAboutSand() is true shows that the two bits are stored apart.
    career.HasFlopShot(true);
    career.InformedAboutSand(true);
    career.OwnsBalataBall(true);
    career.SetCurrentDate(2003, 4, 12);
    career.AddToWinnings(5000);
    AIGolfer computer;
    computer.SetName("Drew");
    computer.SetGroup("Legends");
    // This value is checked through the .aia file and the average distance below through the .plr
    // file, so both files written for a computer golfer get looked at.
    computer.GetAIAbility()->values.base.values.drivingDistance = 10800.0f;
    computer.GetAIAbility()->averageDistance = 10000.0f;

    // The list type is spelled out because the three addresses have different pointer types, from
    // which no common element type could be deduced.
    for (CPlayer* p : std::initializer_list<CPlayer*>{&human, &career, &computer}) {
        Borrowed holder(p);
        ASSERT_TRUE(holder.SaveFile()) << p->GetName();
    }
    EXPECT_TRUE(TBFile::Exist(Path("Players/Robin.plr").c_str()));
    EXPECT_TRUE(TBFile::Exist(Path("Data/Career/Casey.plr").c_str())) << "career golfers live in their own folder";
    EXPECT_TRUE(TBFile::Exist(Path("Data/Ability/Drew.aia").c_str()));

    // Every load that succeeds puts a golfer of another class into r, so h, c and a are each used
    // up before the next LoadFile call; h must not be touched once Casey is loaded.
    PlayerReference r;
    // LoadFile takes the path relative to the install folder with backslashes, the form
    // MakeFileName produces, while the checks above use full paths from the fixture.
    ASSERT_TRUE(r.LoadFile("Players\\Robin.plr"));
    auto* h = dynamic_cast<HumanPlayer*>(r.GetPlayer());
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(PLAYERTYPE_HUMAN, h->GetPlayerType());
    EXPECT_STREQ("Robin", h->GetName());
    EXPECT_STREQ("Ace", h->GetAlias());
    EXPECT_EQ(ABILITY_TOUR, h->GetAbilityLevel(true));
    EXPECT_EQ(0x123456u, h->GetBallMarkColor());
    EXPECT_FLOAT_EQ(1.25f, h->GetModelScale());
    EXPECT_FALSE(h->ClubExists(3));
    // Compares all 322 pattern bytes, not a few chosen abilities.
    EXPECT_EQ(0, std::memcmp(human.GetAbilityBlock(), h->GetAbilityBlock(), sizeof(HumanAbilityBlock)));

    ASSERT_TRUE(r.LoadFile("Data\\Career\\Casey.plr"));
    auto* c = dynamic_cast<CareerPlayer*>(r.GetPlayer());
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(c->HasFlopShot());
    EXPECT_TRUE(c->InformedAboutSand());
    EXPECT_FALSE(c->HasSandShot());
    EXPECT_TRUE(c->OwnsBalataBall());
    EXPECT_EQ(5000u, c->GetTotalCareerWinnings());
    int y = 0, m = 0, d = 0;
    c->GetCurrentDate(y, m, d);
    EXPECT_EQ(2003, y);
    EXPECT_EQ(12, d);

    // A computer golfer's save leaves two files: this record in Players and the ability file in
    // Data/Ability that is read further down.
    ASSERT_TRUE(r.LoadFile("Players\\Drew.plr"));
    auto* a = dynamic_cast<AIGolfer*>(r.GetPlayer());
    ASSERT_NE(nullptr, a);
    EXPECT_STREQ("Legends", a->GetGroup());
    EXPECT_FLOAT_EQ(10000.0f, a->GetAverageDistance());
    AIAbilityVal v;
    ASSERT_TRUE(golfsim::ReadAbilityFile(Path("Data/Ability/Drew.aia").c_str(), v));
    // The unary plus makes a temporary copy of the float. The field sits at byte 46 of a packed
    // record, and the gtest macros take their arguments by reference, which a packed field cannot
    // give.
    EXPECT_FLOAT_EQ(10800.0f, +v.drivingDistance);
}

// The lesson information flag is a bit of the shot flags word: kept in the
// file while set, and a read golfer with the shot learned does not raise it.
TEST_F(FilesTest, LessonInformationFlagIsKeptInTheCareerFile) {
    // The same career golfer is saved twice under one name, first with the flag set and then with
    // it cleared, so the second pass also shows that no bit survives from the file it replaces.
    CareerPlayer career;
    Fill(career, "Cara");
    // Learning the shot raises the lesson flag by itself, which is why the next line finds it set
    // without a call that sets it.
    career.HasSandShot(true);
    ASSERT_TRUE(career.InformAboutLesson());
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        career.InformAboutLesson(flag);
        {
            // The inner scope ends the loan as soon as the file is written; career stays usable
            // for the next pass.
            Borrowed holder(&career);
            ASSERT_TRUE(holder.SaveFile());
        }
        PlayerReference r;
        ASSERT_TRUE(r.LoadFile("Data\\Career\\Cara.plr"));
        auto* c = dynamic_cast<CareerPlayer*>(r.GetPlayer());
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(flag, c->InformAboutLesson());
        // Holds in both passes: clearing the lesson flag must leave the neighbouring shot bit in
        // the same word alone, and the flop bit must not appear.
        EXPECT_TRUE(c->HasSandShot());
        EXPECT_FALSE(c->HasFlopShot());
    }
}

// Writes four items into one file: a 4-byte marker, a golfer record, a single byte and a full game
// record. Reading them in the same order works only if each reader stops exactly where its writer
// did.
TEST_F(FilesTest, TemplateAndSavedGameRecordsSitInsideOtherFiles) {
    HumanPlayer p;
    Fill(p, "");
    p.SetStrokesThisHole(5);
    p.SetViolations(2);
    p.SetStrokesEntry(10, 7);
    {
        TBFile f;
        ASSERT_TRUE(f.Open(Path("Players/Defaults").c_str(), "wb"));
        ASSERT_EQ(1, f.WriteUint32(0xDEADBEEF));  // a record need not start the file
        Borrowed holder(&p);
        ASSERT_TRUE(holder.Save(f));
        // A known byte between the two records. If Load took one byte too few or too many, the 9
        // expected after it would be read from the wrong place.
        ASSERT_EQ(1, f.WriteUint8(9));
        // Unlike the record from Save, this one is expected to bring back the state of the running
        // game: strokes, violations and the strokes table set at the top.
        ASSERT_TRUE(p.WriteAllPlayer(f));
        f.Close();
    }
    TBFile f;
    ASSERT_TRUE(f.Open(Path("Players/Defaults").c_str(), "rb"));
    EXPECT_EQ(0xDEADBEEFu, f.ReadUint32());
    PlayerReference templ;
    ASSERT_TRUE(templ.Load(f));
    EXPECT_STREQ("", templ->GetName()) << "a template has no name";
    EXPECT_EQ(9, f.ReadUint8());
    HumanPlayer game;
    ASSERT_TRUE(game.ReadAllPlayer(f, 1));
    // The position must equal the length: ReadAllPlayer has used up the last record to its final
    // byte and left nothing over.
    EXPECT_EQ(f.Length(), f.Tell());
    EXPECT_EQ(5, game.GetStrokesThisHole());
    EXPECT_EQ(2, game.GetViolations());
    EXPECT_EQ(7u, game.GetStrokesEntry(10));
    CString name;
    templ->MakeFileName(name);
    EXPECT_TRUE(name.IsEmpty()) << "an unnamed golfer has no file";
    // SaveFile has to fail when MakeFileName gives back an empty name, since there is no path to
    // write to.
    EXPECT_FALSE(templ.SaveFile());
}

TEST_F(FilesTest, HumanAbilityFileRoundTrip) {
    HumanAbilityBlock block;
    // Counts down from 255, so byte 0 is 255, byte 255 is 0 and byte 256 wraps round to 255 again.
    // The pattern differs from the rising one in Fill.
    for (size_t i = 0; i < sizeof block; ++i) reinterpret_cast<uint8_t*>(&block)[i] = static_cast<uint8_t>(255 - i);
    std::string path = Path("Data/Ability/Robin.hal");
    ASSERT_TRUE(golfsim::WriteHumanAbilityFile(path.c_str(), block, ABILITY_CHAMPION));
    // 322 bytes of ability block followed by a 4-byte level make 326.
    EXPECT_EQ(326u, ReadFile(path).size());
    HumanAbilityBlock back;
    // Starts outside the valid levels, so a reader that reported success without storing a level
    // would fail the last check.
    int32_t level = -1;
    ASSERT_TRUE(golfsim::ReadHumanAbilityFile(path.c_str(), back, level));
    EXPECT_EQ(0, std::memcmp(&block, &back, sizeof block));
    EXPECT_EQ(ABILITY_CHAMPION, level);
}

// The record alone: the statistics block after it is left off.
std::string ValidPlayerBytes(CPlayer& p, const std::string& path) {
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a string.
    EXPECT_TRUE(golfsim::WritePlayerFile(path.c_str(), p));
    std::string bytes = ReadFile(path);
    // Guards the subtraction below: on a shorter file the unsigned size would wrap to a huge
    // number and resize would throw.
    EXPECT_GE(bytes.size(), static_cast<size_t>(golfsim::kStatsBlockSize));
    // With the statistics gone, the string ends at the record's last field, so the damage cases
    // can count back from the end. The result is still a readable file, as the end of the
    // damaged-files test confirms.
    bytes.resize(bytes.size() - golfsim::kStatsBlockSize);
    return bytes;
}

// Copies with memcpy because the offsets are odd as often as not; the traits alone start at byte
// 11. The caller must leave four bytes from at onward, as nothing here checks the length.
void Poke32(std::string& bytes, size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
void PokeFloat(std::string& bytes, size_t at, float v) { std::memcpy(&bytes[at], &v, 4); }

// Header 11 bytes, then the traits (name first).
constexpr size_t kTraits = 11;
// The trophies are 4-byte values at the very end of a career record. The cases below rely on that:
// size - 1 is the last trophy's top byte, and size - 1 - kTrophyBytes is the byte just before the
// first trophy.
constexpr size_t kTrophyBytes = 4 * CareerPlayer::kTrophies;

// Takes one valid record of each kind, damages a copy in a single way per case and expects every
// way of reading it to refuse, to keep the golfer already loaded and to keep the damaged bytes for
// inspection.
TEST_F(FilesTest, DamagedPlayerFilesAreRefused) {
    HumanPlayer human;
    Fill(human, "Robin");
    CareerPlayer career;
    Fill(career, "Casey");
    AIGolfer computer;
    computer.SetName("Drew");
    computer.SetGroup("Legends");
    std::string scratch = Path("Players/scratch.plr");
    const std::string h = ValidPlayerBytes(human, scratch);
    const std::string c = ValidPlayerBytes(career, scratch);
    const std::string a = ValidPlayerBytes(computer, scratch);
    // 11 header bytes plus 512 bytes of traits put this at 523. A human or career record goes on
    // with the ability block there, a computer record with the group name.
    size_t traitsEnd = kTraits + sizeof(PlayerTraits);

    // The offsets used in the table follow the header: the magic from byte 0, the version from
    // byte 4, the kind at byte 6 and a 4-byte length from byte 7, with the traits starting at 11.
    struct Case {
        const char* name;
        std::string base;
        // A std::function rather than a plain function pointer, because some of the lambdas
        // capture traitsEnd.
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"empty", h, [](std::string& b) { b.clear(); }},
        {"header only", h, [](std::string& b) { b.resize(kTraits); }},
        {"cut in the traits", h, [](std::string& b) { b.resize(kTraits + 100); }},
        {"cut in the ability", h, [&](std::string& b) { b.resize(traitsEnd + 5); }},
        {"last byte missing", h, [](std::string& b) { b.pop_back(); }},
        {"trailing byte", h, [](std::string& b) { b.push_back('x'); }},
        {"bad magic", h, [](std::string& b) { b[0] = 'X'; }},
        {"future version", h, [](std::string& b) { b[4] = golfsim::kPlayerFileVersion + 1; }},
        {"version 0", h, [](std::string& b) { b[4] = 0; }},
        {"unknown kind", h, [](std::string& b) { b[6] = 20; }},
        {"kind says career", h, [](std::string& b) { b[6] = PLAYERTYPE_CAREER; }},
        {"length past the end", h, [](std::string& b) { Poke32(b, 7, 0xFFFFFFF0u); }},
        {"length short", h, [](std::string& b) { Poke32(b, 7, 100); }},
        {"name without end", h, [](std::string& b) { std::memset(&b[kTraits], 'A', kPlayerNameSize); }},
        {"name climbs out", h, [](std::string& b) { std::memcpy(&b[kTraits], "../x", 5); }},
        {"name has a drive", h, [](std::string& b) { std::memcpy(&b[kTraits], "C:x", 4); }},
        {"mug shot climbs out", h,
         [](std::string& b) { std::memcpy(&b[kTraits + offsetof(PlayerTraits, mugShot)], "..\\..\\x.dds", 12); }},
        {"mug shot has a folder", h,
         [](std::string& b) { std::memcpy(&b[kTraits + offsetof(PlayerTraits, mugShot)], "/etc/x", 7); }},
        {"ability level 9", h,
         [](std::string& b) { Poke32(b, kTraits + offsetof(PlayerTraits, abilityLevel), 9); }},
        {"model scale NaN", h,
         [](std::string& b) { PokeFloat(b, kTraits + offsetof(PlayerTraits, modelScale), std::nanf("")); }},
        {"magnet power infinite", h, [](std::string& b) { PokeFloat(b, b.size() - 4, INFINITY); }},
        {"career bool 2", c, [](std::string& b) { b[b.size() - 1 - kTrophyBytes] = 2; }},
        {"career trophy prize negative", c, [](std::string& b) { b[b.size() - 1] = static_cast<char>(0x80); }},
        {"career trophies cut", c, [](std::string& b) { b.resize(b.size() - kTrophyBytes / 2); }},
        {"career cut", c, [](std::string& b) { b.resize(b.size() - 10); }},
        {"career attribute above 100", c,
         [&](std::string& b) {
             // The career data begins 4 bytes after the ability block, at 523 + 322 + 4 = 849. The
             // further 8 bytes reach past the first attributes, so the range check is tried on a
             // later one as well; 101 is one above the limit.
             Poke32(b, traitsEnd + sizeof(HumanAbilityBlock) + 4 + offsetof(CareerData, attributes) + 8, 101);
         }},
        {"career attribute negative", c,
         [&](std::string& b) { Poke32(b, traitsEnd + sizeof(HumanAbilityBlock) + 4 + offsetof(CareerData, attributes), -1); }},
        {"computer ability NaN", a,
         [&](std::string& b) {
             // In a computer record the group name field comes first, so the ability values start
             // kGroupNameSize bytes after the traits.
             PokeFloat(b, traitsEnd + kGroupNameSize + offsetof(AIAbilityVal, drivingAccuracy), std::nanf(""));
         }},
        {"group without end", a, [&](std::string& b) { std::memset(&b[traitsEnd], 'G', kGroupNameSize); }},
        {"group climbs out", a, [&](std::string& b) { std::memcpy(&b[traitsEnd], "a/b", 4); }},
        {"computer cut", a, [](std::string& b) { b.resize(b.size() - 1); }},
    };
    std::string path = Path("Players/Damaged.plr");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Damage is done to a copy, which leaves k.base whole and gives the exact bytes to compare
        // with the .bad file.
        std::string bytes = k.base;
        k.damage(bytes);
        ASSERT_TRUE(WriteFile(path, bytes));
        EXPECT_EQ(nullptr, golfsim::ReadPlayerFile(path.c_str()));
        // The reference starts with a golfer of its own, so that a failed load has something it
        // could wrongly replace; comparing the pointer also catches a swap for an equal golfer.
        PlayerReference r(PLAYERTYPE_HUMAN);
        CPlayer* before = r.GetPlayer();
        EXPECT_FALSE(r.LoadFile("Players\\Damaged.plr"));
        EXPECT_EQ(before, r.GetPlayer()) << "a refused file leaves the golfer alone";
        EXPECT_FALSE(TBFile::Exist(path.c_str())) << "it is set aside";
        // Setting aside is a move: the original name is free again and the .bad file holds the
        // same bytes, nothing repaired or cut.
        EXPECT_EQ(ReadFile(path + ".bad"), bytes);
        // The file has to be written again, because the refusal has just moved it away.
        ASSERT_TRUE(WriteFile(path, bytes));
        TBFile f;
        ASSERT_TRUE(f.Open(path.c_str(), "rb"));
        // Load works on an open stream and may accept a record that is followed by other data. For
        // the case with a trailing byte it can return true with one byte left, so the two results
        // are tested together.
        EXPECT_FALSE(r.Load(f) && f.Tell() == f.Length());
    }
    // The undamaged files still read.
    for (const std::string& good : {h, c, a}) {
        // The counterpart to the table: the same three records pass when untouched, so the
        // refusals come from the damage and not from the missing statistics block.
        ASSERT_TRUE(WriteFile(path, good));
        EXPECT_NE(nullptr, golfsim::ReadPlayerFile(path.c_str()));
    }
}

// A golfer whose record cannot be written whole (a full disk, say).
class FailingWriter : public HumanPlayer {
public:
    // Puts 7 bytes in the file first and then reports failure whatever Write returned, so the save
    // breaks off with part of the data already written.
    bool WritePlayer(TBFile& f) override { return f.Write("partial", 7) == 7 && false; }
};

// A save must either replace the file as a whole or leave it as it was. The failing golfer has the
// same name and path as the good one, so a writer that opened the target directly would destroy
// it.
TEST_F(FilesTest, FailedSaveKeepsTheOldFile) {
    HumanPlayer human;
    Fill(human, "Robin");
    std::string path = Path("Players/Robin.plr");
    ASSERT_TRUE(golfsim::WritePlayerFile(path.c_str(), human));
    const std::string before = ReadFile(path);

    FailingWriter failing;
    failing.SetName("Robin");
    EXPECT_FALSE(golfsim::WritePlayerFile(path.c_str(), failing));
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_NE(nullptr, golfsim::ReadPlayerFile(path.c_str()));
    EXPECT_FALSE(TBFile::Exist(platform::ScratchFileName(path).c_str())) << "no scratch file left behind";

    // A save that succeeds replaces the file, also under another letter case.
    human.SetAlias("Changed");
    ASSERT_TRUE(golfsim::WritePlayerFile(Path("players/robin.plr").c_str(), human));
    // Read under the first spelling on purpose: had the save made a second file called robin.plr,
    // this would still find the old alias "Ace".
    std::unique_ptr<CPlayer> read = golfsim::ReadPlayerFile(path.c_str());
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ(read->GetAlias(), "Changed");
}

// Ability files have no header to check, so the tests turn on exact size, level range and finite
// numbers, and on the output values staying as they were after a refusal.
TEST_F(FilesTest, DamagedAbilityFilesAreRefused) {
    std::string aia = Path("Data/Ability/X.aia"), hal = Path("Data/Ability/X.hal");
    AIAbilityVal v;
    // A marker value. The 0x01 filler bytes below would read as a tiny float, so a partly filled v
    // would no longer hold 1.0.
    v.drivingDistance = 1.0f;
    HumanAbilityBlock block;
    int32_t level = 2;
    // An ability record is 79 bytes, so these are an empty file, one byte short and one byte over.
    for (size_t size : {0u, 78u, 80u}) {
        ASSERT_TRUE(WriteFile(aia, std::string(size, '\x01')));
        EXPECT_FALSE(golfsim::ReadAbilityFile(aia.c_str(), v)) << size;
        EXPECT_FLOAT_EQ(1.0f, +v.drivingDistance) << "untouched";
    }
    // 326 is the right size: 322 is the block without its level, 325 and 327 are one byte to
    // either side.
    for (size_t size : {0u, 322u, 325u, 327u}) {
        ASSERT_TRUE(WriteFile(hal, std::string(size, '\0')));
        EXPECT_FALSE(golfsim::ReadHumanAbilityFile(hal.c_str(), block, level)) << size;
    }
    std::string bad(326, '\0');
    // The level sits right after the 322-byte block. The size is correct here, so the 7 is what
    // gets the file refused, and level must keep the 2 it came in with.
    Poke32(bad, 322, 7);
    ASSERT_TRUE(WriteFile(hal, bad));
    EXPECT_FALSE(golfsim::ReadHumanAbilityFile(hal.c_str(), block, level)) << "level out of range";
    EXPECT_EQ(2, level);
    AIAbilityVal nan;
    nan.greensInReg = std::nanf("");
    // The raw bytes of the struct are the whole file format. At the full 79 bytes the file passes
    // the size check, which leaves the NaN as the reason to refuse it.
    std::string stored(reinterpret_cast<const char*>(&nan), sizeof nan);
    ASSERT_TRUE(WriteFile(aia, stored));
    EXPECT_FALSE(golfsim::ReadAbilityFile(aia.c_str(), v)) << "not a number";
    EXPECT_FLOAT_EQ(1.0f, +v.drivingDistance) << "untouched";
    EXPECT_FALSE(golfsim::ReadAbilityFile(Path("Data/Ability/None.aia").c_str(), v));
}

// Golfer and group names end up in paths, so the same rule is checked at each door: the name test
// itself, building a file name, saving, and deleting a group.
TEST_F(FilesTest, NamesThatLeaveTheirFolderAreRefused) {
    // Separators, drive letters, control characters and the two folder names are refused.
    const char* bad[] = {"../x", "a/b", "a\\b", "C:x", "", "..", ".", "tab\there", "\x7f"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(golfsim::IsSafeFileName(name));
        PlayerReference r(PLAYERTYPE_CAREER);
        r->SetName(name);
        // Filled beforehand to show that MakeFileName empties the string for a refused name; a
        // caller that ignored this would otherwise go on with an old path.
        CString file = "stale";
        r->MakeFileName(file);
        EXPECT_TRUE(file.IsEmpty());
        EXPECT_FALSE(r.SaveFile());
        EXPECT_FALSE(PlayerReference::DeleteGroupFiles(name));
    }
    EXPECT_FALSE(golfsim::IsSafeFileName(nullptr));
    // Dots are refused when they are the whole name "." or "..", not when they stand inside or at
    // the end of a longer one, since such a name stays in its folder.
    for (const char* good : {"Robin", "J. Smith", "O'Neil", "x..", "R..J"})
        EXPECT_TRUE(golfsim::IsSafeFileName(good)) << good;
    EXPECT_EQ(0u, ReadFile(Path("x.plr")).size());
}

// Every text field of a golfer at its length: a text one under the field's
// size fills it with its end inside and is kept whole, written and read
// back (and a name of that length becomes a file name); a text of the
// field's size or more is cut to fit by the setter, and a name that long is
// no file name. A file whose field is full to its last byte is refused.
TEST_F(FilesTest, EveryTextFieldAtItsLengthOneUnderAndOneOver) {
    // One row per text field, with its size, its offset in the file and uniform access through
    // CPlayer. The group row casts down to AIGolfer, which holds because every golfer in this test
    // is a computer golfer.
    struct Field {
        const char* name;
        size_t size;
        size_t at;       // in the file
        bool fileName;   // also a name of a file in its folder
        std::function<void(CPlayer&, const char*)> set;
        std::function<const char*(const CPlayer&)> get;
    } fields[] = {
        {"name", kPlayerNameSize, kTraits + offsetof(PlayerTraits, name), true,
         [](CPlayer& p, const char* t) { p.SetName(t); }, [](const CPlayer& p) { return p.GetName(); }},
        {"alias", sizeof(PlayerTraits::alias), kTraits + offsetof(PlayerTraits, alias), false,
         [](CPlayer& p, const char* t) { p.SetAlias(t); }, [](const CPlayer& p) { return p.GetAlias(); }},
        {"figure", sizeof(PlayerTraits::modelName), kTraits + offsetof(PlayerTraits, modelName), false,
         [](CPlayer& p, const char* t) { p.SetModelName(t); }, [](const CPlayer& p) { return p.GetModelName(); }},
        {"mug shot", sizeof(PlayerTraits::mugShot), kTraits + offsetof(PlayerTraits, mugShot), true,
         [](CPlayer& p, const char* t) { p.SetMugShot(t); }, [](const CPlayer& p) { return p.GetMugShot(); }},
        {"group", kGroupNameSize, kTraits + sizeof(PlayerTraits), false,
         [](CPlayer& p, const char* t) { static_cast<AIGolfer&>(p).SetGroup(t); },
         [](const CPlayer& p) { return static_cast<const AIGolfer&>(p).GetGroup(); }},
    };
    const std::string scratch = Path("Players/scratch.plr");
    for (const Field& f : fields) {
        // With a field of 18 bytes the lengths are 16, 17, 18 and 19. The first two are kept whole
        // and the last two are cut to 17, leaving a byte for the terminating zero.
        for (size_t length : {f.size - 2, f.size - 1, f.size, f.size + 1}) {
            SCOPED_TRACE(std::string(f.name) + " of " + std::to_string(length));
            const std::string text(length, 'k');
            const bool fits = length < f.size;
            if (f.fileName) {
                EXPECT_EQ(fits, golfsim::IsSafeFileName(text.c_str()));
            }
            AIGolfer golfer;
            // Name and group get valid values first, so that the record stays readable when the
            // field under test is one of the others.
            golfer.SetName("Kim");
            golfer.SetGroup("Kims");
            f.set(golfer, text.c_str());
            EXPECT_EQ(std::string(f.get(golfer)), text.substr(0, f.size - 1)) << "cut to fit its field";
            // Called for the file it writes; the returned bytes are not needed here.
            ValidPlayerBytes(golfer, scratch);
            std::unique_ptr<CPlayer> back = golfsim::ReadPlayerFile(scratch.c_str());
            ASSERT_NE(nullptr, back);
            EXPECT_EQ(std::string(f.get(*back)), text.substr(0, f.size - 1));
            // Comparing addresses picks out the first row. The name alone decides the .plr path,
            // so the other fields have no path to check.
            if (&f == &fields[0]) {
                CString file;
                back->MakeFileName(file);
                EXPECT_EQ(std::string(static_cast<const char*>(file)), "Players\\" + text.substr(0, f.size - 1) + ".plr");
            }
        }
        // The field full to its last byte: no end inside it.
        SCOPED_TRACE(std::string(f.name) + " full");
        AIGolfer golfer;
        golfer.SetName("Kim");
        golfer.SetGroup("Kims");
        std::string bytes = ValidPlayerBytes(golfer, scratch);
        // Overwrites the field including its terminating zero, which no setter would do; the
        // reader has to notice the missing end instead of running on into the next field.
        std::memset(&bytes[f.at], 'k', f.size);
        ASSERT_TRUE(WriteFile(scratch, bytes));
        EXPECT_EQ(nullptr, golfsim::ReadPlayerFile(scratch.c_str()));
    }
}

// A name such as "..." gives the file "....plr", so both saving and the folder scan must take the
// extension from the last dot.
TEST_F(FilesTest, GolferNamesWithDotsInsideAreSavedAndListed) {
    for (const char* name : {"R..J", "Tee..", "..."}) {
        PlayerReference r(PLAYERTYPE_HUMAN);
        r->SetName(name);
        EXPECT_TRUE(r.SaveFile()) << name;
    }
    CGameSettings gs;
    gs.LoadAvailablePlayers();
    std::vector<std::string> names;
    for (int i = 0; i < gs.GetAvailablePlayers()->GetSize(); ++i)
        names.push_back(gs.GetAvailablePlayers()->GetAt(i)->GetPlayer()->GetName());
    // Sorted here so that the check does not depend on the order of the list; '.' sorts before the
    // letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"...", "R..J", "Tee.."}), names);
}

TEST_F(FilesTest, AvailableGolfersComeFromThePlayersFolder) {
    HumanPlayer robin;
    Fill(robin, "Robin");
    AIGolfer drew;
    drew.SetName("Drew");
    drew.SetGroup("Legends");
    ASSERT_TRUE(golfsim::WritePlayerFile(Path("Players/Robin.plr").c_str(), robin));
    ASSERT_TRUE(golfsim::WritePlayerFile(Path("Players/Drew.plr").c_str(), drew));
    ASSERT_TRUE(WriteFile(Path("Players/Broken.plr"), "VPLR junk"));
    // This file holds a complete, valid golfer, so it is its name that keeps it off the list, not
    // a failed read.
    ASSERT_TRUE(golfsim::WritePlayerFile(Path("Players/Defaults").c_str(), robin));

    CGameSettings gs;
    gs.LoadAvailablePlayers();
    ASSERT_EQ(3, gs.GetAvailablePlayers()->GetSize()) << "the broken file and the template are left out";
    EXPECT_STREQ("Drew", gs.GetAvailablePlayers()->GetAt(0)->GetPlayer()->GetName());
    EXPECT_STREQ("Robin", gs.GetAvailablePlayers()->GetAt(1)->GetPlayer()->GetName());
    // Drew's group stands last, as one entry holding its computer golfer.
    CPlayer* legends = gs.GetAvailablePlayers()->GetAt(2)->GetPlayer();
    ASSERT_TRUE(legends->IsAIGroup());
    EXPECT_STREQ("Legends", legends->GetName());

    // The lower-case spelling finds Robin, and asking a second time still reports success without
    // adding a second entry.
    EXPECT_TRUE(gs.SetSelectedPlayer("robin"));
    EXPECT_TRUE(gs.SetSelectedPlayer("Robin"));
    EXPECT_FALSE(gs.SetSelectedPlayer("Nobody"));
    EXPECT_FALSE(gs.SetSelectedPlayer(nullptr));
    ASSERT_EQ(1, gs.GetSelectedPlayers()->GetSize()) << "selected once";
    EXPECT_STREQ("Robin", gs.GetSelectedPlayers()->GetAt(0)->GetPlayer()->GetName());
    ASSERT_EQ(2, gs.GetAvailablePlayers()->GetSize()) << "the chosen golfer is no longer offered";
    EXPECT_STREQ("Drew", gs.GetAvailablePlayers()->GetAt(0)->GetPlayer()->GetName());
    // Reloading keeps the selected golfer alive and still does not offer it.
    gs.LoadAvailablePlayers();
    EXPECT_STREQ("Robin", gs.GetSelectedPlayers()->GetAt(0)->GetPlayer()->GetName());
    EXPECT_EQ(2, gs.GetAvailablePlayers()->GetSize());
}

// Computer golfers naming the same group (case ignored) make one group entry
// holding copies of them; a group already chosen for the game is not offered
// a second time.
TEST_F(FilesTest, ComputerGolfersOfAGroupStandAsOneGroupEntry) {
    const struct {
        const char* name;
        // "Legends" and "legends" must fall together and Dee belongs to no group, so four golfers
        // give two groups.
        const char* group;
    } golfers[] = {{"Ann", "Legends"}, {"Ben", "Rookies"}, {"Cy", "legends"}, {"Dee", ""}};
    for (const auto& g : golfers) {
        AIGolfer ai;
        ai.SetName(g.name);
        ai.SetGroup(g.group);
        ASSERT_TRUE(golfsim::WritePlayerFile(Path(std::string("Players/") + g.name + ".plr").c_str(), ai));
    }
    CGameSettings gs;
    gs.LoadAvailablePlayers();
    CGameSettings::PlayerArray* available = gs.GetAvailablePlayers();
    ASSERT_EQ(6, available->GetSize()) << "four golfers, then two groups";
    std::vector<std::vector<std::string>> members;
    // Entries 0 to 3 are the golfers themselves; the groups follow at 4 and 5.
    for (int i = 4; i < 6; ++i) {
        CPlayer* p = available->GetAt(i)->GetPlayer();
        ASSERT_TRUE(p->IsAIGroup()) << i;
        // Each list starts with the group's own name followed by its members, so that one
        // comparison covers both.
        std::vector<std::string> names{p->GetName()};
        AIGroup::Members* m = static_cast<AIGroup*>(p)->GetMembers();
        for (int j = 0; j < m->GetSize(); ++j) {
            EXPECT_NE(m->GetAt(j)->GetPlayer(), available->GetAt(j)->GetPlayer()) << "members are copies";
            names.push_back(m->GetAt(j)->GetPlayer()->GetName());
        }
        members.push_back(names);
    }
    // The group carries the spelling of Ann, its first member, not the lower-case one of Cy.
    EXPECT_EQ((std::vector<std::string>{"Legends", "Ann", "Cy"}), members[0]);
    EXPECT_EQ((std::vector<std::string>{"Rookies", "Ben"}), members[1]);

    EXPECT_TRUE(gs.SetSelectedPlayer("LEGENDS"));
    // The available pointer was taken before this call and is used after it, so the reload must
    // refill the same array and not put a new one in its place.
    gs.LoadAvailablePlayers();
    ASSERT_EQ(5, available->GetSize()) << "the chosen group is not offered again";
    EXPECT_STREQ("Rookies", available->GetAt(4)->GetPlayer()->GetName());
    EXPECT_STREQ("Legends", gs.GetSelectedPlayers()->GetAt(0)->GetPlayer()->GetName());
}

// Saving through the reference gives each golfer a .plr and an .aia file; deleting by group has to
// remove the pair for one and leave the pair of the other, with the letter case of the group
// ignored.
TEST_F(FilesTest, DeleteGroupFilesTakesOnlyThatGroup) {
    for (const char* name : {"Ann", "Ben"}) {
        AIGolfer g;
        g.SetName(name);
        g.SetGroup(std::strcmp(name, "Ann") == 0 ? "Legends" : "Rookies");
        Borrowed holder(&g);
        ASSERT_TRUE(holder.SaveFile());
    }
    EXPECT_TRUE(PlayerReference::DeleteGroupFiles("legends"));
    EXPECT_FALSE(TBFile::Exist(Path("Players/Ann.plr").c_str()));
    EXPECT_FALSE(TBFile::Exist(Path("Data/Ability/Ann.aia").c_str()));
    EXPECT_TRUE(TBFile::Exist(Path("Players/Ben.plr").c_str()));
    EXPECT_TRUE(TBFile::Exist(Path("Data/Ability/Ben.aia").c_str()));
    EXPECT_FALSE(PlayerReference::DeleteGroupFiles("Legends")) << "nothing left to delete";
}

// Works on the installed demo data, not on a fixture folder, and only reads it. It checks that the
// record and the ability file of each golfer exist, parse and agree.
TEST(DemoInstall, GeneratedGolfersRead) {
    std::string root = VO_INSTALL_ROOT;
    int humans = 0, computers = 0;
    for (const char* name : {"Alex", "Morgan", "Sam", "Hartley", "Okafor", "Lindqvist", "Moreau"}) {
        std::unique_ptr<CPlayer> p = golfsim::ReadPlayerFile((root + "/Players/" + name + ".plr").c_str());
        ASSERT_NE(nullptr, p) << name;
        EXPECT_STREQ(name, p->GetName());
        if (p->IsAIGolfer()) {
            ++computers;
            AIAbilityVal v;
            EXPECT_TRUE(golfsim::ReadAbilityFile((root + "/Data/Ability/" + name + ".aia").c_str(), v)) << name;
            EXPECT_GT(+v.drivingDistance, 0.0f);
        } else {
            ++humans;
            HumanAbilityBlock block;
            int32_t level = -1;
            EXPECT_TRUE(golfsim::ReadHumanAbilityFile((root + "/Data/Ability/" + name + ".hal").c_str(), block, level))
                << name;
            // The ability level is stored twice, in the .plr traits and at the end of the .hal
            // file, and the two have to match.
            EXPECT_EQ(p->GetAbilityLevel(true), level);
        }
    }
    EXPECT_EQ(3, humans);
    EXPECT_EQ(4, computers);
    TBFile f;
    ASSERT_TRUE(f.Open((root + "/Players/Defaults").c_str(), "rb"));
    PlayerReference templ;
    // The template is read through an open stream with Load, the same way it was written as a
    // record inside another file.
    ASSERT_TRUE(templ.Load(f));
    EXPECT_EQ(PLAYERTYPE_HUMAN, templ->GetPlayerType());
    EXPECT_STREQ("", templ->GetName());
}

// Every golfer the demo installs, the new-golfer template and the career
// fields among them, names a model the golfer data holds: each has a figure
// (a career golfer copied from one keeps it).
TEST(DemoInstall, EveryInstalledGolferNamesAFigure) {
    const std::filesystem::path root = std::string(VO_INSTALL_ROOT) + "/Players";
    CGolferData data;
    int golfers = 0;
    // Goes down into subfolders too, which is how the career fields are reached. Files that are
    // neither .plr nor the template are skipped and not counted.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        std::unique_ptr<CPlayer> p;
        if (entry.path().extension() == ".plr") {
            p = golfsim::ReadPlayerFile(path.c_str());
        } else if (entry.path().filename() == "Defaults") {
            TBFile f;
            PlayerReference templ;
            ASSERT_TRUE(f.Open(path.c_str(), "rb"));
            ASSERT_TRUE(templ.Load(f));
            // A negative id means the golfer data has no such model.
            EXPECT_GE(data.GetGolferIdEx(templ->GetModelName()), 0) << path << ": " << templ->GetModelName();
            ++golfers;
            continue;
        } else {
            continue;
        }
        ASSERT_NE(p, nullptr) << path;
        EXPECT_GE(data.GetGolferIdEx(p->GetModelName()), 0) << path << ": " << p->GetModelName();
        // The female bit of the body table is compared with the golfer's own sex, so a man with a
        // female body fails here, and a woman with a male one as well.
        const bool femaleBody = (p->GetBodyTable()->flags & GOLFERBODY_FEMALE) != 0;
        EXPECT_EQ(femaleBody, !p->IsMale()) << path << ": the body's build is the golfer's";
        ++golfers;
    }
    // Keeps the loop from passing with little or nothing checked, as it would on an empty folder.
    EXPECT_GT(golfers, 80) << "the demo golfers, the template and the career fields";
}

}  // namespace

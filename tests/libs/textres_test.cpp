#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/TextRes.h"
#include "libs/textres/StringTable.h"
#include "round/LevelCommands.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(TextTable, IdsAreSortedAndUniqueSoLookupsFindEveryText) {
    for (size_t i = 1; i < textres::kStringCount; ++i) {
        EXPECT_LT(textres::kStrings[i - 1].id, textres::kStrings[i].id) << "entry " << i;
    }
    for (size_t i = 0; i < textres::kStringCount; ++i) {
        EXPECT_TRUE(HasString(textres::kStrings[i].id));
        EXPECT_EQ(CString(textres::kStrings[i].text), GetString(textres::kStrings[i].id));
    }
}

TEST(TextTable, MissingIdsGiveEmptyTextAndCatStringAppends) {
    EXPECT_FALSE(HasString(1));
    EXPECT_TRUE(GetString(1).IsEmpty());
    CString s = GetString(24137);
    CatString(s, 24000);
    EXPECT_EQ(GetString(24137) + GetString(24000), s);
}

TEST(TextTable, OverridesReplaceAndRemoveUntilRestored) {
    textres::OverrideString(129, nullptr);
    EXPECT_FALSE(HasString(129));
    textres::OverrideString(129, "Other");
    EXPECT_EQ(CString("Other"), GetString(129));
    textres::RestoreStrings();
    EXPECT_EQ(CString("Brakmoor"), GetString(129));
}

// Every toolbar and menu command that a page can show or a key can raise
// (a row with an action or a turn state) has a label.
TEST(TextTable, EveryToolbarCommandHasALabel) {
    int count = 0;
    const LevelCommand* rows = LevelCommandRows(&count);
    ASSERT_GT(count, 0);
    int checked = 0;
    for (int r = 0; r < count; ++r) {
        if (rows[r].action == LevelAction::None && rows[r].controlState == 0) continue;
        for (int id = rows[r].first; id <= rows[r].last; ++id, ++checked) {
            EXPECT_FALSE(GetString(static_cast<UINT>(id)).IsEmpty()) << "command " << id;
        }
    }
    EXPECT_GT(checked, 60);
}

// The questions and on-screen lines of a turn and of the start-up: present,
// and the formats take the golfer's name.
TEST(TextTable, TurnAndStartUpTextsArePresentAndFormatsTakeTheName) {
    struct Case {
        UINT id;
        bool nameFormat;
    };
    const Case cases[] = {
        {23276, false}, {24000, false}, {24230, false}, {24277, true},  {24278, true},  {24279, true},
        {24819, false}, {24955, false}, {25289, false}, {25000, false}, {25006, false}, {24103, false},
    };
    for (const Case& c : cases) {
        const CString text = GetString(c.id);
        EXPECT_FALSE(text.IsEmpty()) << c.id;
        if (c.nameFormat) {
            EXPECT_NE(std::string(FormatString(c.id, {"Ann Lee"})).find("Ann Lee"), std::string::npos) << c.id;
        }
    }
}

// The swing methods read alike wherever they are named: the control cycle
// (512, 256, 1024, 2048), the swing toggle (512, 256, 1024) and the
// toolbar's control menu (256, 512, 1024, 2048).
TEST(TextTable, SwingMethodNamesAgree) {
    const UINT cycle[] = {29280, 29281, 29282, 29283};
    const UINT toggle[] = {24363, 24364, 24365};
    const UINT menu[] = {28289, 28288, 28290, 28291};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetString(cycle[i]), GetString(menu[i])) << i;
        if (i < 3) {
            EXPECT_EQ(GetString(cycle[i]), GetString(toggle[i])) << i;
        }
    }
}

// Asking for an id without a text leaves a line in the debug log (category
// Text); probing with HasString and finding a text log nothing.
TEST(TextTable, MissingTextIsLogged) {
    testing_support::TempDir dir;
    const std::string file = dir.File("debug.txt");
    {
        testing_support::ScopedEnv target("VO_DEBUG_LOG", file);
        testing_support::ScopedEnv on("VO_DEBUG_CATEGORIES", "Text");
        TypedDebugStrings::GetInstance()->Init();
    }
    EXPECT_FALSE(HasString(7));
    GetString(129);
    EXPECT_EQ(testing_support::ReadFile(file), "");
    GetString(7);
    CString s("a");
    CatString(s, 8);
    FormatString(9, {1});
    const std::string log = testing_support::ReadFile(file);
    for (const char* line : {"missing text 7\n", "missing text 8\n", "missing text 9\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " in " << log;
    }
    EXPECT_NE(log.find("Text]"), std::string::npos);

    // With the category off nothing is written.
    TypedDebugStrings::GetInstance()->Enable(DEBUG_TEXT, false);
    GetString(10);
    EXPECT_EQ(testing_support::ReadFile(file).find("missing text 10"), std::string::npos);
    TypedDebugStrings::DestroyInstance();
}

// A source file without its comments and its string and character literals.
std::string CodeOnly(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size();) {
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 2;
            out += ' ';
        } else if (src[i] == '"' || src[i] == '\'') {
            const char quote = src[i++];
            while (i < src.size() && src[i] != quote) i += src[i] == '\\' ? 2 : 1;
            ++i;
            out += ' ';
        } else {
            out += src[i++];
        }
    }
    return out;
}

// Every whole decimal number of the code (not part of a name, a float or a
// hexadecimal number).
std::vector<unsigned long> Numbers(const std::string& code) {
    std::vector<unsigned long> out;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    for (size_t i = 0; i < code.size();) {
        if (!std::isdigit(static_cast<unsigned char>(code[i])) || (i > 0 && word(code[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < code.size() && std::isdigit(static_cast<unsigned char>(code[end]))) ++end;
        size_t after = end;  // an unsigned or long suffix
        while (after < code.size() && std::strchr("uUlL", code[after]) && code[after]) ++after;
        if (after == code.size() || !word(code[after]))
            out.push_back(std::stoul(code.substr(i, std::min<size_t>(end - i, 9))));
        i = after;
    }
    return out;
}

// Text ids are numbers of their own ranges (the lobby's 2800s and the
// game's 20000 and up): every such number in the program's code has a text,
// but for the numbers of these ranges that name something else.
TEST(TextTable, EveryTextIdInTheCodeHasAText) {
    const std::map<unsigned long, const char*> notTexts = {
        {2821, "the create-room dialog's password field"},
        {2856, "the lobby's tree control"},
        {2879, "the search dialog's list"},
        {2900, "a sound's frequency (Hz)"},
        {21960, "a detail level's distance"},
        {24480, "a detail level's distance"},
        {27000, "a detail level's distance"},
        {26117, "an offset in a player list record"},
        {26121, "an offset in a player list record"},
        {26122, "an offset in a player list record"},
        {26140, "an offset in a player list record"},
        {26158, "an offset in a player list record"},
        {27090, "a colour"},
        {28200, "the first toolbar command"},
        {28217, "a toolbar command a key raises, without a button"},
        {28227, "a toolbar command without a label"},
        {28228, "a toolbar command without a label"},
        {28229, "a toolbar command without a label"},
        {28230, "a toolbar command without a label"},
        {28231, "a toolbar command without a label"},
        {28232, "a toolbar command without a label"},
        {28233, "a toolbar command without a label"},
        {28234, "a toolbar command without a label"},
        {28249, "a toolbar command without a label"},
        {28250, "a toolbar command without a label"},
        {28259, "a toolbar command without a label"},
        {28347, "a packet's sub-type"},
        {29000, "a dialog command"},
        {29002, "a dialog command"},
        {29005, "a dialog command"},
        {29227, "a list's control id"},
        {29228, "a list's control id"},
        {30000, "milliseconds"},
        {31483, "a command the calendar posts"},
        {31569, "a command the trophy case posts"},
        {32767, "the random source's range"},
    };
    unsigned long highest = 0;
    for (size_t i = 0; i < textres::kStringCount; ++i) highest = std::max<unsigned long>(highest, textres::kStrings[i].id);
    const std::filesystem::path root = testing_support::SourceRoot();
    ASSERT_FALSE(root.empty());
    const char* folders[] = {"app", "controls", "engine", "frontend", "hud", "libs", "online",
                             "players", "results", "round", "setup", "shell"};
    std::map<unsigned long, std::set<std::string>> missing;
    std::set<unsigned long> seen;
    int files = 0;
    for (const char* folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            if (entry.path().filename() == "StringTable.cpp") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string code = CodeOnly(std::string(std::istreambuf_iterator<char>(in), {}));
            ++files;
            for (unsigned long n : Numbers(code)) {
                const bool textRange = (n >= 2800 && n <= 2999) || (n >= 20000 && n <= highest);
                if (!textRange || notTexts.count(n)) continue;
                seen.insert(n);
                if (!HasString(static_cast<UINT>(n)))
                    missing[n].insert(std::filesystem::relative(entry.path(), root).string());
            }
        }
    }
    EXPECT_GT(files, 300);
    EXPECT_GT(seen.size(), 1000u) << "the text ids the code names";
    for (const auto& [id, where] : missing) {
        std::string list;
        for (const std::string& f : where) list += " " + f;
        ADD_FAILURE() << "text " << id << " is not in the table; named in" << list
                      << " (a number of a text range that is no text goes in notTexts, with what it is)";
    }
}

}  // namespace

// The caddie book's tee lines (25181 - tee, "Name: %d yds") name each tee as
// the scorecard's rows do (24074 - tee, "Name tees").
TEST(TextTable, CaddieBookTeesAreNamedAsOnTheCard) {
    for (int tee = 0; tee < 5; ++tee) {
        const std::string book = static_cast<const char*>(GetString(static_cast<UINT>(25181 - tee)));
        const std::string card = static_cast<const char*>(GetString(static_cast<UINT>(24074 - tee)));
        const std::string name = card.substr(0, card.find(" tees"));
        EXPECT_EQ(book.substr(0, book.find(':')), name) << "tee " << tee;
    }
}

#include <gtest/gtest.h>

#include <string>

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

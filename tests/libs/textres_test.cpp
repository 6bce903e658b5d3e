#include <gtest/gtest.h>

#include "engine/TextRes.h"
#include "libs/textres/StringTable.h"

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
    EXPECT_EQ(CString("Brakmoor Demo"), GetString(129));
}

}  // namespace

// The image pre-cache: one bitmap a frame, the common list forced at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Texture.h"
#include "frontend/ImagePreCacheShell.h"
#include "platform/platform.h"

namespace {

// Ids 1419 and 1427 lie between the first and last common ids but are left out, so the list is not
// one unbroken range.
TEST(ImagePreCache, ListsHoldTheirIds) {
    ImagePreCacheShell shell;
    shell.Start();
    const auto& common = shell.CommonList();
    ASSERT_EQ(common.size(), 85u);
    EXPECT_EQ(common.front(), 1260);
    EXPECT_EQ(common.back(), 1435);
    EXPECT_EQ(std::count(common.begin(), common.end(), 1419), 0);
    EXPECT_EQ(std::count(common.begin(), common.end(), 1427), 0);
    const auto& semi = shell.SemiCommonList();
    std::set<int> unique(semi.begin(), semi.end());
    EXPECT_TRUE(unique.count(1042) && unique.count(1207) && unique.count(12179) && unique.count(2766));
    EXPECT_FALSE(unique.count(1208) || unique.count(12169) || unique.count(2102));
    shell.End();
}

// Each update loads one bitmap. After 85 the common list is used up but not yet marked done; that
// happens on the next update, which also loads bitmap 86.
TEST(ImagePreCache, OneBitmapAFrameThenTheSemiCommonList) {
    ImagePreCacheShell shell;
    shell.Start();
    shell.PostState(100);
    for (int i = 0; i < 85; ++i) shell.Update();
    EXPECT_EQ(shell.Loaded(), 85u);
    EXPECT_FALSE(shell.CommonDone());
    shell.Update();  // switches lists and loads the first semi-common bitmap
    EXPECT_TRUE(shell.CommonDone());
    EXPECT_EQ(shell.Loaded(), 86u);
    const size_t all = 85 + shell.SemiCommonList().size();
    // More updates than bitmaps are left, to show that running past the end is harmless.
    for (size_t i = 0; i < all + 10; ++i) shell.Update();
    EXPECT_EQ(shell.Loaded(), all) << "after both lists nothing more is loaded";
    shell.End();
    EXPECT_EQ(shell.Loaded(), all);
}

// Ten bitmaps are loaded frame by frame and End() loads the other 75 at once. The semi-common list
// is not started, so the count stops at 85.
TEST(ImagePreCache, EndingEarlyLoadsTheRestOfTheCommonListOnly) {
    ImagePreCacheShell shell;
    shell.Start();
    for (int i = 0; i < 10; ++i) shell.Update();
    shell.End();
    EXPECT_TRUE(shell.CommonDone());
    EXPECT_EQ(shell.Loaded(), 85u);
    // The bitmaps are in the cache: asking again gives the stored texture.
    if (TextureCacheC* cache = GetTextureCache()) {
        CachableTextureC* first = cache->GetTexture(1435, nullptr, 0);
        // Equal pointers show that the second request did not create another texture.
        EXPECT_EQ(cache->GetTexture(1435, nullptr, 0), first);
    }
}

}  // namespace

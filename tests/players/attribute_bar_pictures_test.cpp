// The attribute bars' pictures ship with the demo install: both load as
// pictures wide enough to stretch over a bar.
#include <gtest/gtest.h>

#include "engine/Texture.h"
#include "players/AttributesTab.h"
#include "tests/support/TestSupport.h"

TEST(AttributeBarPictures, BothBarsLoadFromTheInstallFolder) {
    for (bool red : {false, true}) {
        SCOPED_TRACE(red ? "red" : "blue");
        const std::string path = CAttributesTab::BarPath(VO_INSTALL_ROOT, red);
        CachableTextureC picture;
        ASSERT_TRUE(picture.Load(0, path.c_str())) << path;
        EXPECT_GE(picture.Width(), 64);
        EXPECT_GE(picture.Height(), 8);
    }
}

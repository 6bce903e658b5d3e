// The HUD's lesson information (code 110): a career golfer who has newly
// learned a shot is told once how to choose it; nothing opens without the
// flag or for a golfer outside the career.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AnimatedText.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "round/ShotLessonDialogs.h"
#include "tests/hud/HudFixture.h"

namespace {

// A career golfer (player 0) and a plain human (player 1) in one pairing,
// the HUD on the career golfer.
class LessonInfo : public ::testing::Test, public hudtest::HudGame {
protected:
    void SetUp() override {
        BootCourse(SCREENMODE_1024x768);
        auto* ref = new PlayerReference(PLAYERTYPE_CAREER);
        ref->GetPlayer()->SetName("Cara");
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        AddHuman("Robin Tester");
        StartRound();
        AttachHud();
        hud->GotoState(HUDCODE_TURN_START);
    }
    void TearDown() override { Shut(); }

    CareerPlayer* Cara() { return dynamic_cast<CareerPlayer*>(Golfer(0)); }
    std::vector<ShotLessonInformShell*> Panels() {
        std::vector<ShotLessonInformShell*> out;
        for (int i = 0; i < hud->GetChildCount(); ++i)
            if (auto* p = dynamic_cast<ShotLessonInformShell*>(hud->GetChildAt(i))) out.push_back(p);
        return out;
    }
};

TEST_F(LessonInfo, NewlyLearnedShotOpensThePanelOnce) {
    ASSERT_NE(Cara(), nullptr);
    Cara()->HasFlopShot(true);
    ASSERT_TRUE(Cara()->InformAboutLesson());
    hud->GotoState(HUDCODE_SHOT_LESSON);
    std::vector<ShotLessonInformShell*> panels = Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->GetCaptionId(), 31690);
    EXPECT_EQ(panels[0]->GetTextId(), 25939);
    EXPECT_FALSE(Cara()->InformAboutLesson()) << "cleared as the panel opens";
    EXPECT_TRUE(Cara()->HasFlopShot());

    hud->GotoState(HUDCODE_SHOT_LESSON);
    EXPECT_EQ(Panels().size(), 1u) << "shown once";
}

// No flag, or a golfer who is not a career golfer (with the flag's bit set
// on the career golfer all the same): nothing opens, the flag stays.
TEST_F(LessonInfo, NothingOpensWithoutTheFlagOrOutsideTheCareer) {
    ASSERT_NE(Cara(), nullptr);
    hud->GotoState(HUDCODE_SHOT_LESSON);
    EXPECT_TRUE(Panels().empty()) << "no flag";

    Cara()->InformAboutLesson(true);
    hud->SelectPlayer(1);
    hud->GotoState(HUDCODE_SHOT_LESSON);
    EXPECT_TRUE(Panels().empty()) << "a plain human golfer";
    EXPECT_TRUE(Cara()->InformAboutLesson());
}

// The panel over the HUD: its text is the player's; the picture is kept in
// VO_KEEP_SCREENSHOTS when set.
TEST_F(LessonInfo, PictureOfThePanel) {
    ASSERT_NE(Cara(), nullptr);
    Cara()->HasPunchShot(true);
    hud->GotoState(HUDCODE_SHOT_LESSON);
    ASSERT_EQ(Panels().size(), 1u);
    ShotLessonInformShell* panel = Panels()[0];
    ASSERT_NE(panel->GetBody(), nullptr);
    CString body;
    panel->GetBody()->GetText(body);
    EXPECT_EQ(std::string(static_cast<const char*>(body)), std::string(GetString(25939)));
    EXPECT_NE(std::string(GetString(25939)).find("shot panel"), std::string::npos);
    for (int i = 0; i < 3; ++i) Frame();
    Picture("lesson_info_1024x768");
}

}  // namespace

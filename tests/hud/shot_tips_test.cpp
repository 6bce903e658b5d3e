// The career shot tips: the first rule that applies to the ball picks the
// tip; a tip already shown or a shot already learned is skipped; the higher
// tips only above the Amateur level.
#include <gtest/gtest.h>

#include "engine/APosition.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "hud/InterfaceControlShell.h"

namespace {

TEST(ShotTips, FirstRuleThatAppliesByLevelAndFlags) {
    const APosition pin(0.0f, 100.0f, 0.0f);
    struct Case {
        const char* what;
        int level;
        unsigned long flags;  // shot flags already set
        uint32_t lie;
        float distance, height;  // from the pin, below it
        unsigned text;
        unsigned long shown;
    };
    const Case cases[] = {
        {"bunker", 0, 0, LIE_BUNKER, 600, 0, 24382, CS_INFORMED_SAND},
        {"bunker, sand learned", 0, CS_SAND, LIE_BUNKER, 600, 0, 0, 0},
        {"bunker, hint shown, pro below the green", 1, CS_INFORMED_SAND, LIE_BUNKER, 600, 100, 24384,
         CS_INFORMED_FLOP},
        {"Amateur below the green", 0, 0, LIE_ROUGH, 600, 100, 0, 0},
        {"pro 61 inches below", 1, 0, LIE_ROUGH, 2000, 61, 24384, CS_INFORMED_FLOP},
        {"pro 60 inches below", 1, 0, LIE_ROUGH, 2000, 60, 0, 0},
        {"pro on the green below", 1, 0, LIE_GREEN, 600, 100, 0, 0},
        {"pro in the fairway at 100 yards", 1, 0, LIE_FAIRWAY, 3600, 0, 24385, CS_INFORMED_SPIN},
        {"pro in the fairway at 80 yards", 1, 0, LIE_FAIRWAY, 2880, 0, 0, 0},
        {"pro in the fairway, spin learned", 1, CS_HIGH_SPIN, LIE_FAIRWAY, 3600, 0, 0, 0},
        {"pro on the tee", 2, 0, LIE_ON_TEE | LIE_TEE_BOX, 15000, 0, 24386, CS_INFORMED_POWER_TEE},
        {"Amateur on the tee", 0, 0, LIE_ON_TEE, 15000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerReference ref(PLAYERTYPE_CAREER);
        auto* golfer = static_cast<CareerPlayer*>(ref.GetPlayer());
        golfer->SetAbilityLevel(static_cast<AbilityLevel>(c.level));
        golfer->HasSandShot(c.flags & CS_SAND);
        golfer->HasHighSpinShot(c.flags & CS_HIGH_SPIN);
        golfer->InformedAboutSand(c.flags & CS_INFORMED_SAND);
        Position ball(c.distance, pin.y - c.height, 0.0f);
        ball.SetAttribute(c.lie);
        const InterfaceControlShell::ShotTip tip = InterfaceControlShell::ChooseShotTip(golfer, ball, pin);
        EXPECT_EQ(tip.text, c.text) << c.what;
        EXPECT_EQ(tip.shownFlag, c.shown) << c.what;
    }
    Position ball(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(InterfaceControlShell::ChooseShotTip(nullptr, ball, pin).text, 0u);
}

}  // namespace

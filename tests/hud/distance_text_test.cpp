// The HUD's lengths near zero: a length that is not 0 never reads as 0;
// what rounds to 0 ft (or 0 yds) shows in inches, at least 1.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/HudText.h"

TEST(HudDistanceText, NearZeroShowsTheSmallestUnitThatIsNotZero) {
    struct Case {
        float inches;
        const char* distance;  // PrintDistance: to the pin, a height
        const char* length;    // PrintLongDistance: a shot's length
    } cases[] = {
        {0.0f, "0 ft", "0 yds"},     // holed: nothing between the ball and the pin
        {0.2f, "1 in", "1 in"},      // never 0 for a ball that is not in
        {2.4f, "2 in", "2 in"},      // on the lip of the cup
        {5.7f, "6 in", "6 in"},      // a 5-ft putt that stopped 5.7 in away
        {5.99f, "6 in", "6 in"},
        {6.0f, "1 ft", "1 ft"},      // from here feet round to 1
        {17.9f, "1 ft", "1 ft"},
        {18.0f, "2 ft", "1 yds"},    // from half a yard a shot reads in yards
        {60.0f, "5 ft", "2 yds"},
        {-3.0f, "-3 in", "-3 in"},   // a height below the pin
        {-120.0f, "-10 ft", "-3 yds"},
        {36.0f * 30, "30 yds", "30 yds"},
        {NAN, "0 ft", "0 yds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inches);
        EXPECT_EQ(hudtext::PrintDistance(c.inches, false), c.distance);
        EXPECT_EQ(hudtext::PrintLongDistance(c.inches, false), c.length);
    }
    EXPECT_EQ(hudtext::PrintDistance(1.0f, true), "1 inch");
    EXPECT_EQ(hudtext::PrintDistance(2.4f, true), "2 inches");
}

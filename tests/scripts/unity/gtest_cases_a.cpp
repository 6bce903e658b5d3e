// Test cases and a parameterised suite: the framework's macros name them.
#include <gtest/gtest.h>

namespace {

class Rounding : public ::testing::TestWithParam<int> {};

TEST(Scores, AddUp) { EXPECT_EQ(1 + 1, 2); }

TEST_P(Rounding, KeepsSign) { EXPECT_GE(GetParam(), 0); }

INSTANTIATE_TEST_SUITE_P(Small, Rounding, ::testing::Values(0, 1));

}  // namespace

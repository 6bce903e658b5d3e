// Other cases of the same macros, one a file-local helper's name apart.
#include <gtest/gtest.h>

namespace {

class Halving : public ::testing::TestWithParam<int> {};

TEST(Cards, Print) { EXPECT_TRUE(true); }

TEST_P(Halving, KeepsSign) { EXPECT_GE(GetParam() / 2, 0); }

INSTANTIATE_TEST_SUITE_P(Small, Halving, ::testing::Values(0, 2));

int Scaled(int v) { return v * 2; }

}  // namespace

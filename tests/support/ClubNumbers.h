// A golfer's clubs by their number in the bag (0 the driver).
#pragma once

namespace testing_support::clubs {

constexpr int kDriver = 0;
constexpr int kFiveIron = 12;
constexpr int kSevenIron = 14;
constexpr int kNineIron = 16;

}  // namespace testing_support::clubs

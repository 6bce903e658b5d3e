// A golfer's looks from its body record: the build, skin, hair and the
// clothes the editor chose, as the course view's figure shows them.
#pragma once

#include "engine/GolferBody.h"
#include "libs/golfsim/view/CourseView.h"

namespace golfsim::view {

void DressFromRecord(const tagGolferBody& record, Golfer* figure);

}  // namespace golfsim::view

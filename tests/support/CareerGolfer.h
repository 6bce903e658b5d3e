// A career golfer written into a test's install folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

// Data/Career/<name>.plr in the install at dir: a career golfer with Alex's
// looks and traits at the amateur level, changed further by `change` when
// given; and its career folder with the five level files.
inline void WriteCareerCopyOfAlex(const TempDir& dir, const std::string& name,
                                  const std::function<void(CareerPlayer&)>& change = nullptr) {
    namespace fs = std::filesystem;
    PlayerReference alex;
    ASSERT_TRUE(alex.LoadFile(dir.File("Players/Alex.plr").c_str()));
    PlayerReference ref(PLAYERTYPE_CAREER);
    auto* golfer = static_cast<CareerPlayer*>(ref.GetPlayer());
    static_cast<PlayerTraitsInterp&>(*golfer) = static_cast<PlayerTraitsInterp&>(*alex.GetPlayer());
    golfer->SetName(name.c_str());
    golfer->SetAbilityLevel(ABILITY_AMATEUR);
    if (change) change(*golfer);
    ASSERT_TRUE(golfsim::WritePlayerFile(dir.File("Data/Career/" + name + ".plr").c_str(), *golfer));
    fs::create_directories(dir.File("Data/Career/" + name));
    for (const char* level : {"Amateur", "Professional", "Tour", "Champion", "Master"})
        fs::copy_file(dir.File(std::string("Data/Career/") + level + ".gcf"),
                      dir.File("Data/Career/" + name + "/" + level + ".gcf"));
}

}  // namespace testing_support

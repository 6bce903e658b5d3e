// The interface settings' registry key that tests read and set.
#pragma once

namespace testing_support {

inline constexpr const char* kInterfaceKey = "Software\\Quorline\\Brakmoor Demo\\Interface";

}  // namespace testing_support

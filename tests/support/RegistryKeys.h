// The program's registry keys that tests read and set.
#pragma once

namespace testing_support {

inline constexpr const char* kInterfaceKey = "Software\\Quorline\\Brakmoor Demo\\Interface";
inline constexpr const char* kNetworkKey = "Software\\Quorline\\Brakmoor Demo\\Network";

}  // namespace testing_support

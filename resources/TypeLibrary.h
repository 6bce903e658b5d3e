// The automation type library embedded in the program's file.
#pragma once

namespace resources {
// Makes the type library loadable from the program's own path.
void RegisterEmbeddedTypeLibrary(const char* modulePath);
}  // namespace resources

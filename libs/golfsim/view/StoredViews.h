// The ten stored camera views in the registry: one 58-byte value "0" .. "9"
// under the "Interface" key's "Camera" (hardware display) or
// "SoftwareCamera" (software display) subkey.
#pragma once

#include "engine/ViewPos.h"

namespace golfsim::view {

enum class StoredViewSource {
    Stored,    // read as it was stored
    Default,   // missing, of the wrong size or unusable: the default, written back
};

// Reads view 0..9 into out. A value that is missing, is not a 58-byte binary
// value or holds a view the engine cannot show is replaced by the view's
// default, which is written back at once. False (out untouched) only for a
// view outside 0..9 or a null out.
bool LoadStoredView(int view, bool hardware, ViewSettings* out, StoredViewSource* source = nullptr);
// Writes view 0..9 (58 bytes); false outside 0..9 or when the store refuses.
bool StoreView(int view, bool hardware, const ViewSettings& settings);

}  // namespace golfsim::view

// The camera editor's side of the ten stored views: one 58-byte registry
// value "0".."9" per view under the "Camera" (hardware display) or
// "SoftwareCamera" key. Option values are clamped before anything uses them.
#pragma once

#include "engine/ViewPos.h"

namespace storedviews {

constexpr int kViews = 10;
constexpr int kLensEntries = 6;    // the first list (option A)
constexpr int kFlightEntries = 4;  // the second list (option B)
constexpr int kMaxSpeed = 300;

// Entry of the first list: truncate(option A x 6), within 0..5 (NaN: 0).
int LensEntry(const ViewSettings& view);
// Entry of the second list, within 0..3.
int FlightEntry(const ViewSettings& view);
// Speed within 0..300.
int Speed(const ViewSettings& view);
// Puts the three option values back within their ranges; a NaN or endless
// angle becomes 0.
void ClampOptions(ViewSettings* view);

// Reads view 0..9 of the display kind: false (out untouched) when the value
// is missing or not exactly 58 bytes. What is read comes back clamped.
bool ReadView(bool hardware, int view, ViewSettings* out);
bool WriteView(bool hardware, int view, const ViewSettings& settings);

}  // namespace storedviews

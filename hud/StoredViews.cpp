#include "hud/StoredViews.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace storedviews {

namespace {
std::string ValueName(int view) { return std::to_string(view); }
}  // namespace

int LensEntry(const ViewSettings& view) {
    float scaled = view.firstListValue * static_cast<float>(kLensEntries);
    if (!std::isfinite(scaled) || scaled <= 0.0f) return 0;
    if (scaled >= static_cast<float>(kLensEntries - 1)) return kLensEntries - 1;
    return static_cast<int>(scaled);
}

int FlightEntry(const ViewSettings& view) { return std::clamp<int>(view.secondListSelection, 0, kFlightEntries - 1); }

int Speed(const ViewSettings& view) { return std::clamp<int32_t>(view.sliderValue, 0, kMaxSpeed); }

void ClampOptions(ViewSettings* view) {
    if (!view) return;
    float lens = view->firstListValue;
    if (!std::isfinite(lens) || lens < 0.0f || lens * kLensEntries >= kLensEntries) {
        view->firstListValue = static_cast<float>(LensEntry(*view)) / kLensEntries;
    }
    view->secondListSelection = static_cast<int16_t>(FlightEntry(*view));
    view->sliderValue = Speed(*view);
    if (!std::isfinite(view->cameraParam1)) view->cameraParam1 = 0.0f;
    if (!std::isfinite(view->cameraParam2)) view->cameraParam2 = 0.0f;
}

bool ReadView(bool hardware, int view, ViewSettings* out) {
    if (!out || view < 0 || view >= kViews) return false;
    ViewSettings stored;
    if (!LoadViewSettings(hardware, ValueName(view).c_str(), &stored)) return false;
    ClampOptions(&stored);
    *out = stored;
    return true;
}

bool WriteView(bool hardware, int view, const ViewSettings& settings) {
    if (view < 0 || view >= kViews) return false;
    return SaveViewSettings(hardware, ValueName(view).c_str(), settings);
}

}  // namespace storedviews

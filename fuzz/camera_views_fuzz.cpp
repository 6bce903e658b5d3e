// Stored camera views as the camera editor reads them: any stored bytes are
// refused or come back with every option value within its range.
#include <cmath>
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "hud/StoredViews.h"
#include "platform/registry.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    ViewSettings view;
    view.firstListValue = 3.0f / 6.0f;
    view.secondListSelection = 2;
    view.sliderValue = 250;
    if (storedviews::WriteView(true, 4, view))
        if (auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, kCameraViewKey, "4")) seeds.Add("view", *raw);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool hardware : {true, false}) {
        fuzz::SetRegistryBinary(false, hardware ? kCameraViewKey : kSoftwareCameraViewKey, {"4"}, data, size);
        ViewSettings view;
        bool read = storedviews::ReadView(hardware, 4, &view);
        if (read != (size == sizeof(ViewSettings))) std::abort();
        if (!read) continue;
        int lens = storedviews::LensEntry(view);
        if (lens < 0 || lens >= storedviews::kLensEntries) std::abort();
        if (view.secondListSelection < 0 || view.secondListSelection >= storedviews::kFlightEntries) std::abort();
        if (view.sliderValue < 0 || view.sliderValue > storedviews::kMaxSpeed) std::abort();
        if (!std::isfinite(view.firstListValue) || !std::isfinite(view.cameraParam1) ||
            !std::isfinite(view.cameraParam2))
            std::abort();
    }
    return 0;
}

// Camera views: LoadViewSettings on a stored value of these bytes, for the
// hardware and the software camera keys; then the stored views of the
// cameras (view 0), which put a usable view back in place of a bad one.
#include <cstdlib>
#include <cstring>

#include "engine/ViewPos.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/view/StoredViews.h"
#include "platform/registry.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    ViewSettings view;
    view.firstListValue = 0.5f;
    view.cameraParam1 = 12.25f;
    view.sliderValue = 150;
    view.secondListSelection = 2;
    if (SaveViewSettings(true, "View 1", view))
        if (auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, kCameraViewKey, "View 1")) seeds.Add("view", *raw);
    if (SaveViewSettings(false, "View 2", ViewSettings{}))
        if (auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, kSoftwareCameraViewKey, "View 2"))
            seeds.Add("zero", *raw);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool hardware : {true, false}) {
        fuzz::SetRegistryBinary(false, hardware ? kCameraViewKey : kSoftwareCameraViewKey, {"View 1"}, data, size);
        ViewSettings view;
        if (!LoadViewSettings(hardware, "View 1", &view)) continue;
        if (size != sizeof view || std::memcmp(&view, data, size) != 0) std::abort();
    }
    for (bool hardware : {true, false}) {
        fuzz::SetRegistryBinary(false, hardware ? kCameraViewKey : kSoftwareCameraViewKey, {"0"}, data, size);
        ViewSettings view;
        golfsim::view::StoredViewSource source;
        if (!golfsim::view::LoadStoredView(0, hardware, &view, &source)) std::abort();
        // What was kept or put back reads back as the same view.
        ViewSettings again;
        golfsim::view::StoredViewSource second;
        if (!golfsim::view::LoadStoredView(0, hardware, &again, &second)) std::abort();
        if (second != golfsim::view::StoredViewSource::Stored || std::memcmp(&view, &again, sizeof view) != 0)
            std::abort();
    }
    return 0;
}

// Stored camera views: read, or filled with the default and written back.
#include "libs/golfsim/view/StoredViews.h"

#include <string>

#include "libs/golfsim/view/CameraRig.h"

namespace golfsim::view {

namespace {
std::string ValueName(int view) { return std::to_string(view); }
}  // namespace

bool LoadStoredView(int view, bool hardware, ViewSettings* out, StoredViewSource* source) {
    if (!out || view < 0 || view >= kStoredViews) return false;
    ViewSettings stored;
    if (LoadViewSettings(hardware, ValueName(view).c_str(), &stored) && IsUsableView(stored)) {
        *out = stored;
        if (source) *source = StoredViewSource::Stored;
        return true;
    }
    DefaultViewSettings(view, out);
    SaveViewSettings(hardware, ValueName(view).c_str(), *out);  // a refused write is not reported
    if (source) *source = StoredViewSource::Default;
    return true;
}

bool StoreView(int view, bool hardware, const ViewSettings& settings) {
    if (view < 0 || view >= kStoredViews) return false;
    return SaveViewSettings(hardware, ValueName(view).c_str(), settings);
}

}  // namespace golfsim::view

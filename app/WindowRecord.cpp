// The "Desk Top" record.
#include "app/WindowRecord.h"

namespace {

void PutInt32(unsigned char* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

}  // namespace

bool DeskPos::SaveDeskPos() {
    unsigned char record[kDeskRecordSize];
    PutInt32(record, left);
    PutInt32(record + 4, top);
    PutInt32(record + 8, right);
    PutInt32(record + 12, bottom);
    record[16] = AllowSave() ? 1 : 0;
    record[17] = viewsOnTop ? 1 : 0;
    record[18] = WasMaximized() ? 1 : 0;
    record[19] = toolbarAutoCollapse ? 1 : 0;
    record[20] = trancerOn ? 1 : 0;
    record[21] = 0;
    record[22] = tooltipsOn ? 1 : 0;
    return SaveToRegistry(record, kDeskRecordSize);
}

void DeskPos::SetDeskRect(const RECT& r) {
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}

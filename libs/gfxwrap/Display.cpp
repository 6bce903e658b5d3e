#include "engine/Display.h"

namespace {
CDisplay* display = nullptr;
}

CDisplay* GetDisplay() { return display; }
void SetDisplay(CDisplay* d) { display = d; }

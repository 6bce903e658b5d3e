// The main window's record: its rectangle and window options, stored as the
// 23-byte registry value "Desk Top" after each option command. The program
// never reads it back.
#pragma once

#include "engine/ViewPos.h"

class DeskPos : public ViewPos {
public:
    static constexpr int kDeskRecordSize = 23;

    DeskPos() : ViewPos("Desk Top", -1) {}

    // Builds the record from the current state and writes it.
    bool SaveDeskPos();
    void SetDeskRect(const RECT& r);
    const RECT& GetDeskRect() const { return *this; }

    bool toolbarAutoCollapse = false;
    bool viewsOnTop = false;
    bool trancerOn = false;
    bool tooltipsOn = true;
};

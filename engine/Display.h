// The graphics wrapper's display (seed: the questions the frame loop asks).
#pragma once

class CDisplay {
public:
    bool IsHardware() const { return hardware; }
    bool IsDeviceReady() const { return deviceReady; }
    void SetDeviceReady(bool ready) { deviceReady = ready; }

private:
    bool hardware = false;
    bool deviceReady = true;
};

// The one display object (null before the main window made it).
CDisplay* GetDisplay();
void SetDisplay(CDisplay* display);

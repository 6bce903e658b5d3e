// Progress sink handed to the libraries' long loading calls.
#pragma once

class LoadStatus {
public:
    LoadStatus() = default;
    virtual ~LoadStatus() = default;
    // Reports progress; false asks the caller to stop.
    virtual bool SetProgress(float fraction) = 0;
    // Maps the following fractions onto a part of the whole.
    virtual void SetRange(float start, float end) = 0;
    virtual bool IsCancelled() = 0;
};

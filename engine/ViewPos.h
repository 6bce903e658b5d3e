// Where things are seen from: the camera view record, the utility library's
// saved window rectangle, a small view record, and the library's random
// number generator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/APosition.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"

// One camera view, stored whole (58 bytes) as a binary registry value.
#pragma pack(push, 1)
class ViewSettings {
public:
    ViewSettings() = default;
    ViewSettings(const ViewSettings&) = default;
    ViewSettings& operator=(const ViewSettings&) = default;

    float firstListValue = 0.0f;    // camera editor: first list's selection / 6
    float cameraParam1 = 0.0f;      // from CalculateCameraParamsFromCurrent(position)
    float cameraParam2 = 0.0f;
    int32_t engineWord12 = 0;
    int32_t engineWord16 = 0;
    int16_t secondListSelection = 0;
    int16_t engineShort22 = 0;
    int32_t sliderValue = 0;        // camera editor: slider value * 300, truncated
    int16_t engineShort28 = 0;
    int16_t engineShort30 = 0;
    APosition position;             // camera position
    APosition secondPosition;       // set to (0, 0, 0) before saving
    uint8_t engineByte56 = 0;
    uint8_t engineByte57 = 0;
};
#pragma pack(pop)

static_assert(sizeof(ViewSettings) == 58, "ViewSettings is a 58-byte record");
static_assert(offsetof(ViewSettings, cameraParam1) == 4);
static_assert(offsetof(ViewSettings, cameraParam2) == 8);
static_assert(offsetof(ViewSettings, secondListSelection) == 20);
static_assert(offsetof(ViewSettings, sliderValue) == 24);
static_assert(offsetof(ViewSettings, position) == 32);
static_assert(offsetof(ViewSettings, secondPosition) == 44);
static_assert(offsetof(ViewSettings, engineByte57) == 57);

// Camera views live under the user's "Interface" key: "Camera" with a
// hardware display, "SoftwareCamera" without; one value per view.
constexpr const char* kCameraViewKey = "Software\\Quorline\\Brakmoor Demo\\Interface\\Camera";
constexpr const char* kSoftwareCameraViewKey = "Software\\Quorline\\Brakmoor Demo\\Interface\\SoftwareCamera";
// False when the value is missing or is not a 58-byte binary value (out is
// then untouched, and the caller fills in the default view).
bool LoadViewSettings(bool hardwareDisplay, const char* valueName, ViewSettings* out);
bool SaveViewSettings(bool hardwareDisplay, const char* valueName, const ViewSettings& view);

// Window rectangles kept in the registry under the user's kViewPosKey, one
// value per record: the record's name, followed by " <n>" for view numbers
// 0 and up. The record's own value holds the rectangle (4 int32, little
// endian), the save permission (byte 16), a reserved 0 (byte 17) and the
// maximised flag (byte 18); records that extend it append after byte 18.
constexpr const char* kViewPosKey = "Software\\Quorline\\Brakmoor Demo\\Windows";

class ViewPos : public CRect {
public:
    static constexpr int kRecordSize = 19;

    ViewPos(const char* name, int viewNumber);
    ViewPos(const ViewPos& o)
        : CRect(o), maximized(o.maximized), name(o.name), viewNumber(o.viewNumber), allowSave(o.allowSave) {}
    ViewPos& operator=(const ViewPos& o) {
        CRect::operator=(o);
        maximized = o.maximized;
        name = o.name;
        viewNumber = o.viewNumber;
        allowSave = o.allowSave;
        return *this;
    }
    ~ViewPos() {}

    // Reads the stored record into this one and into rect; false (nothing
    // changed) when it is missing, short or not a sound rectangle.
    virtual bool Load(CRect& rect);
    // Writes the record; refused while saving isn't allowed unless forced.
    virtual bool Save(bool force) const;
    // True when a loadable record is stored.
    virtual bool Exists() const;
    virtual void SetViewNumber(int number);
    virtual int GetViewNumber() const { return viewNumber; }

    bool WasMaximized() const { return maximized; }
    void SetMaximized(bool on) { maximized = on; }
    bool AllowSave() const;
    void SetAllowSave(bool on);

    // Raw access to the record's value: loading needs a binary value of at
    // least size bytes and copies the first size; saving writes size bytes
    // whether or not saving is allowed.
    bool LoadFromRegistry(unsigned char* buffer, int size);
    bool SaveToRegistry(const unsigned char* buffer, int size) const;

protected:
    bool maximized = false;
    CString name;
    int32_t viewNumber = -1;
    bool allowSave = true;

private:
    CString ValueName() const;
    bool ReadValue(unsigned char* buffer, int size) const;
};

// A small engine record; only ever assigned.
#pragma pack(push, 1)
class ViewValues {
public:
    ViewValues& operator=(const ViewValues& o) {
        value0 = o.value0;
        value1 = o.value1;
        value2 = o.value2;
        value3 = o.value3;
        flag = o.flag;
        return *this;
    }
    int32_t value0 = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    uint8_t flag = 0;
};
#pragma pack(pop)
static_assert(sizeof(ViewValues) == 17);

// The utility library's generator: a 250-word shift-register sequence
// (x[n] = x[n-103] xor x[n-250]). state[0..249] is the table, state[250]
// the next index, the last two words are unused.
class Random {
public:
    static constexpr int kWords = 253;

    explicit Random(unsigned long seed = 1);
    Random& operator=(const Random& o) {
        for (int i = 0; i < kWords; ++i) state[i] = o.state[i];
        return *this;
    }

    // The next 32-bit value.
    unsigned long Generate();
    // 0 .. 2,147,483,647.
    unsigned long GeneratePositive() { return Generate() & 0x7FFFFFFFul; }

    uint32_t state[kWords];
};

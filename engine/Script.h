// A commentary, crowd or golfer sound script: situations, actions and
// responses, and the registry-entry record the scripts share.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
class Script {
public:
    const char* GetScriptName() const { return name; }
    int TotalNumSituations() const { return situations; }
    int TotalNumActions() const { return actions; }
    int TotalNumResponses() const { return responses; }
    void SetUnused(bool on) { unused = on; }
    // Restarts the situation numbering of the voice scripts (false: the
    // first voice, true: the second).
    static void ResetSituationIds(bool second);
    bool IsUnused() const { return unused; }

    char name[64] = {};
    int32_t kind = 0;
    int32_t situations = 0;
    int32_t actions = 0;
    int32_t responses = 0;
    int32_t played = 0;
    bool unused = false;
};

struct ScriptRegEntry {
    ScriptRegEntry& operator=(const ScriptRegEntry& o) {
        first = o.first;
        second = o.second;
        flag = o.flag;
        return *this;
    }
    uint32_t first = 0;
    uint32_t second = 0;
    uint8_t flag = 0;
};
#pragma pack(pop)

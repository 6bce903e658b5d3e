// The engine's loaded scripts: one slot each, in load order. An unloaded
// script leaves its slot marked unused until another load takes it.
#pragma once

#include <memory>

class Script;

namespace golfsim::script {
class ScriptTable;
}

class CScriptManager {
public:
    CScriptManager();
    ~CScriptManager();
    CScriptManager(const CScriptManager&) = delete;
    CScriptManager& operator=(const CScriptManager&) = delete;

    // Slots, in use or not: ScriptCommand::Select takes 0 .. GetNumScripts() - 1.
    int GetNumScripts() const;
    // The record of a slot; null outside the slots.
    Script* GetScript(int index);

    // Engine side.
    golfsim::script::ScriptTable& Table() { return *table; }

private:
    std::unique_ptr<golfsim::script::ScriptTable> table;
};

// The program's command line: CGolfAppShell::ParseCommandLine on this text (up to
// its first NUL), with the engine booted and no display.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "app/GolfAppShell.h"
#include "shell/ShellManager.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    for (const char* line : {"", "/QUICKSTART", "/NOINTRO", "/NETWORK", "C:\\Save\\Round.kvs", "\"Best Shot.rpl\"",
                             "-startnet", "-speedtest"})
        seeds.Add(std::string("line") + std::to_string(seeds.Count()), line);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CMessageManager messages;
    static CGolfKernel* kernel = [] {
        auto* k = new CGolfKernel();
        if (!k->BootStrap(&messages)) std::abort();
        platform::SetMessageBoxHandler([](const char*, const char*, UINT) { return IDNO; });
        return k;
    }();
    (void)kernel;
    std::string line(reinterpret_cast<const char*>(data), size);
    line.resize(std::strlen(line.c_str()));
    fuzz::ClearRegistry();
    CShellManager::ResetAll();
    SetDisplay(nullptr);
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    if (!gs) std::abort();
    gs->LoadDefaultSettings();
    {
        CGolfAppShell app(nullptr);
        app.ParseCommandLine(line.c_str());
        if (app.GetQueueLength() != 1) std::abort();
    }
    gs->FlushSelectedPlayers();
    CShellManager::ResetAll();
    platform::ResetQueue();
    return 0;
}

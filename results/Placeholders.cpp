#include "results/Placeholders.h"

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"

#include <cstdio>
#include <string>
#include <vector>

bool SaveShotShell::SaveToFile(CString* path) {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    if (!path || path->IsEmpty() || !gs) return false;
    return gs->SaveToFile(*path, true);
}

CScoreShell::CScoreShell(CCourse* c, CPlayer* p) : PlaceholderScreen("Scorecard", 0), course(c), player(p) {
    current = this;
}

CScoreShell::~CScoreShell() {
    if (current == this) current = nullptr;
}

void CScoreShell::Start() {
    std::vector<std::string> lines;
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    CGameSettings::PlayerArray* selected = gs ? gs->GetSelectedPlayers() : nullptr;
    for (int i = 0; selected && i < selected->GetSize(); ++i) {
        const CPlayer* p = selected->GetAt(i) ? selected->GetAt(i)->GetPlayer() : nullptr;
        if (!p) continue;
        int holes = 0, strokes = 0;
        for (int h = 0; h < kNumHoles; ++h) {
            holes += p->GetStrokesEntry(h) > 0 ? 1 : 0;
            strokes += static_cast<int>(p->GetStrokesEntry(h));
        }
        CString toPar;
        gs->GetScoreText(toPar, p->TotalScore(), false);
        char line[112];
        std::snprintf(line, sizeof line, "%.31s: %d %s, %d strokes (%s)", p->GetName(), holes,
                      holes == 1 ? "hole" : "holes", strokes, static_cast<const char*>(toPar));
        lines.emplace_back(line);
    }
    SetDetail(std::move(lines));
    PlaceholderScreen::Start();
}

void CScoreShell::SetEndOfRound() {
    endOfRound = true;
    SetCode(103);
}

void CScoreShell::SetAutoCloseTime(int seconds) { SetAutoClose(seconds * 1000); }

// The career file of a career game: the full path derived from the first
// selected career golfer's validated name (the settings' TourName keeps
// only its first 31 characters), else TourName itself.
#pragma once

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/mfc_string.h"

inline CString CareerFilePathOf(CGameSettings* settings) {
    if (!settings) return CString();
    CGameSettings::PlayerArray* selected = settings->GetSelectedPlayers();
    for (int i = 0; selected && i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        if (auto* career = ref ? dynamic_cast<CareerPlayer*>(ref->GetPlayer()) : nullptr) {
            CString path;
            career->GetCareerFilePath(path);
            if (!path.IsEmpty()) return path;
        }
    }
    return CString(settings->TourName());
}

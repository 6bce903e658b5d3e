#include "players/EquipmentTab.h"

#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "players/PlayerEditSlot.h"
#include "players/PlayerSettingsShell.h"

namespace {
CPlayer* SlotGolfer(PlayerEditSlot* slot) {
    PlayerReference* ref = slot ? slot->GetPlayer() : nullptr;
    return ref ? ref->GetPlayer() : nullptr;
}
}  // namespace

CEquipmentEditorTab::CEquipmentEditorTab(CPlayerSettingsShell* screen, PlayerEditSlot* s, AIAbilityCreator*)
    : TabShell(screen, RECT{0, 0, 800, 600}), slot(s) {}

int CEquipmentEditorTab::GetBallValue() const {
    CPlayer* p = SlotGolfer(slot);
    return p ? p->GetBallType() : 0;
}
int CEquipmentEditorTab::GetClubHeadValue() const {
    CPlayer* p = SlotGolfer(slot);
    return p ? p->GetClubheadType() : 0;
}
int CEquipmentEditorTab::GetShaftValue() const {
    CPlayer* p = SlotGolfer(slot);
    return p ? p->GetClubShaftType() : 0;
}

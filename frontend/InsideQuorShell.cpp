/*
 * Gives the promotional screen base its two-button table and the main menu state; the base does
 * the rest.
 */
#include "frontend/InsideQuorShell.h"

#include "shell/AppStates.h"

const CPromoScreen::PromoButton CInsideQuorShell::kButtons[2] = {
    {1267, 1266, 20071, 130, 220, APPSHELL_CROSS_SELL},
    {1269, 1268, 20072, 450, 220, APPSHELL_CREDITS},
};

CInsideQuorShell::CInsideQuorShell(CGolfShell* owner)
    : CPromoScreen(owner, "Promotions", kButtons, APPSHELL_MAIN_MENU) {}

/*
 * Supplies the shared promo screen with its title, its two-entry button table and the state to
 * return to.
 */
#include "frontend/CrossSellShell.h"

#include "shell/AppStates.h"

const CPromoScreen::PromoButton CrossSellShell::kButtons[2] = {
    {1282, 1281, 20450, 130, 220, APPSHELL_MOVIE_ADVERT_D},
    {1288, 1287, 20450, 450, 220, APPSHELL_MOVIE_ADVERT_A},
};

CrossSellShell::CrossSellShell(CGolfShell* owner) : CPromoScreen(owner, "More Games", kButtons, APPSHELL_PROMO_HUB) {}

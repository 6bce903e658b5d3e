// The promotional hub: buttons to the advert screen and to the credits; back
// returns to the main menu.
#pragma once

#include "frontend/PromoScreen.h"

class CInsideQuorShell : public CPromoScreen {
public:
    explicit CInsideQuorShell(CGolfShell* owner);

    static const PromoButton kButtons[2];
};

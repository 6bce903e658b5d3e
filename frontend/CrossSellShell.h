// The advert screen: each button plays an advert movie, after which this
// screen opens again; back returns to the promotional hub.
#pragma once

#include "frontend/PromoScreen.h"

class CrossSellShell : public CPromoScreen {
public:
    explicit CrossSellShell(CGolfShell* owner);

    static const PromoButton kButtons[2];
};

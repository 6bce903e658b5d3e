#include "results/ScoreText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TextRes.h"

namespace results {
CString PrintPositiveNumber(int value) {
    if (value <= 0) return CString("-");
    CString s;
    s.Format("%d", value);
    return s;
}

CString PrintHandicap(int handicap, bool flag) {
    CString s;
    if (handicap < 0 && flag) {
        s.Format("+%d", -handicap);
    } else {
        s.Format("%d", handicap);
    }
    return s;
}

CString PrintAmericanMoney(int amount) {
    const bool negative = amount < 0;
    const unsigned magnitude = negative ? 0u - static_cast<unsigned>(amount) : static_cast<unsigned>(amount);
    CString money;
    ::PrintAmericanMoney(money, magnitude);
    return negative ? CString("-") + money : money;
}

CString PrintSideBetAmount(int amount) {
    CString money = PrintAmericanMoney(amount);
    if (amount > 0) return CString("+") + money;
    return money;
}

CString PrintSideBet(const char* name, const char* bet, int amount) {
    CString money = PrintAmericanMoney(amount);
    return FormatText("%s: %s %s", {name ? name : "", bet ? bet : "", money});
}

CString PrintFloat(const char* format, double value) { return FormatText(format, {value}); }

}  // namespace results

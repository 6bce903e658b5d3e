#include "results/ScoreText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TextRes.h"

namespace results {
namespace {

struct Conversion {
    std::string spec;
    char letter;
};

FormatArg::Kind KindOf(char letter) {
    if (letter == 's') return FormatArg::Text;
    if (std::strchr("feEgG", letter)) return FormatArg::Real;
    return FormatArg::Number;
}

// Splits a format into literal runs and conversions; false on a conversion
// this formatter does not take (length modifiers, '*', %n, a dangling '%').
bool Parse(const char* format, std::vector<std::string>& literals, std::vector<Conversion>& conversions) {
    std::string run;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            run += *p++;
            continue;
        }
        if (p[1] == '%') {
            run += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        auto digits = [&p]() {
            int n = 0;
            while (*p >= '0' && *p <= '9') ++p, ++n;
            return n <= 2;
        };
        if (!digits()) return false;
        if (*p == '.') {
            ++p;
            if (!digits()) return false;
        }
        if (!*p || !std::strchr("diuxXcsfeEgG", *p)) return false;
        literals.push_back(run);
        run.clear();
        conversions.push_back({std::string(start, p + 1), *p});
        ++p;
    }
    literals.push_back(run);
    return true;
}

template <class T>
std::string Piece(const std::string& spec, T value) {
    int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<size_t>(size));
    return out;
}

}  // namespace

CString FormatChecked(const char* format, std::initializer_list<FormatArg> args) {
    if (!format) return CString("");
    std::vector<std::string> literals;
    std::vector<Conversion> conversions;
    if (!Parse(format, literals, conversions) || conversions.size() != args.size()) return CString(format);
    auto arg = args.begin();
    for (const Conversion& c : conversions) {
        if (arg->kind != KindOf(c.letter)) return CString(format);
        ++arg;
    }
    std::string out = literals[0];
    arg = args.begin();
    for (size_t i = 0; i < conversions.size(); ++i, ++arg) {
        const std::string& spec = conversions[i].spec;
        char letter = conversions[i].letter;
        if (letter == 's') {
            out += Piece(spec, arg->text);
        } else if (arg->kind == FormatArg::Real) {
            out += Piece(spec, arg->real);
        } else if (letter == 'c') {
            out += Piece(spec, static_cast<int>(arg->number));
        } else {
            // Whole numbers through the 'll' form of the conversion.
            out += Piece(spec.substr(0, spec.size() - 1) + "ll" + letter, arg->number);
        }
        out += literals[i + 1];
    }
    return CString(out.c_str());
}

CString FormatTextId(unsigned id, std::initializer_list<FormatArg> args) {
    CString format = GetString(id);
    return FormatChecked(format, args);
}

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
    long long v = amount;
    bool negative = v < 0;
    if (negative) v = -v;
    std::string digits = std::to_string(v);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return CString(((negative ? "-$" : "$") + grouped).c_str());
}

CString PrintSideBetAmount(int amount) {
    CString money = PrintAmericanMoney(amount);
    if (amount > 0) return CString("+") + money;
    return money;
}

CString PrintSideBet(const char* name, const char* bet, int amount) {
    CString money = PrintAmericanMoney(amount);
    return FormatChecked("%s: %s %s", {name ? name : "", bet ? bet : "", money});
}

CString PrintFloat(const char* format, double value) { return FormatChecked(format, {value}); }

}  // namespace results

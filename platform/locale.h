// The user's locale as the program asks for it.
#pragma once

#include "platform/win_types.h"

using LCTYPE = DWORD;
constexpr DWORD LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;

// Only LOCALE_SSHORTDATE is known: the short-date pattern ("M/d/yyyy",
// "dd/MM/yyyy"...) of the time locale named by LC_ALL, LC_TIME or LANG (the
// C locale: month first). Returns the characters written with the NUL, or 0
// (unknown type, no buffer, buffer too small).
int GetLocaleInfoA(DWORD locale, LCTYPE type, LPSTR buffer, int size);

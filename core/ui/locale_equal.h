#pragma once
// The player's equality of two answers without the platform: its locale-aware comparison
// (lstrcmpA), measured under Wine byte by byte and pair by pair, differs from equal bytes only
// in a few letters that stand for two (a ligature and its letters, thorn and TH, sharp s and
// ss), the modifier circumflex that stands for '^', and the soft hyphen, which it ignores.
// tests/win32/locale_compare_test.cpp holds it against lstrcmpA.

// True when the two texts are equal once each is read through that table.
bool localeEqual(const char* a, const char* b);

#pragma once

// The limits every coin count keeps: a level's coins and a player's purse.

#include <algorithm>

// The largest count a profile file holds exactly: its numbers are stored as
// floats, whose integers are exact up to 2^24.
constexpr int STORED_COUNT_MAX = 9999999;
// Coins are kept within this, so a profile changed by hand never overflows the
// counter when a coin is found, and saving never changes the count.
constexpr int CASH_MAX = STORED_COUNT_MAX;
// cash + amount, within 0 and CASH_MAX.
inline int AddCash(int cash, int amount)
{
    const long long sum = static_cast<long long>(cash) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, CASH_MAX));
}

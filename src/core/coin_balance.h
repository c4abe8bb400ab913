#pragma once
// The coin balance's arithmetic. The balance is an int in the store, so every credit and
// every doubling stops at the largest balance the store keeps (kMaxCoins): a long run of
// doubles, or a credit on a balance near the top, shows and stores kMaxCoins instead of
// wrapping round to a large negative number.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace roadcrew {

inline constexpr int kMaxCoins = std::numeric_limits<int>::max();

/// `balance` + `amount`, held within the range of a stored balance.
constexpr int CoinsAfterCredit(int balance, int amount) {
  const std::int64_t sum = std::int64_t{balance} + amount;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), kMaxCoins));
}

/// Twice `balance`, held within the range of a stored balance.
constexpr int CoinsDoubled(int balance) {
  return CoinsAfterCredit(balance, balance);
}

/// The value a count-up from `from` to `to` shows at `fraction` (0..1) of its way, truncated
/// towards zero; exact at both ends for every pair of balances.
constexpr int CoinsPartWay(int from, int to, double fraction) {
  const double t = std::clamp(fraction, 0.0, 1.0);
  const double span = static_cast<double>(std::int64_t{to} - from);
  return static_cast<int>(static_cast<double>(from) + span * t);
}

}  // namespace roadcrew

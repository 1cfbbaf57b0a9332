#pragma once

namespace engine {
class PreferenceStore;
}

namespace state {

// Adds `amount` to "Coins" and returns the new balance. Income stops at the largest 32-bit
// balance instead of wrapping round to a negative one (a warning goes to the log).
int addCoins(engine::PreferenceStore& prefs, int amount);

// Pays `price` when the balance covers it (an equal balance pays and leaves 0).
bool spendCoins(engine::PreferenceStore& prefs, int price);

}  // namespace state

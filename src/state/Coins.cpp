/*
 * Changes the coin balance held in the preference store, reading it afresh on each call.
 */
#include "state/Coins.h"

#include <climits>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "state/Keys.h"

namespace state {

int addCoins(engine::PreferenceStore& prefs, int amount) {
    // Summed in 64 bits so the range checks see the true total: 2147483647 + 1 is 2147483648 here
    // and is stored as 2147483647.
    long long sum = static_cast<long long>(prefs.getInt(keys::Coins)) + amount;
    if (sum > INT_MAX) {
        engine::log::warning("Coin balance would pass " + std::to_string(INT_MAX) + "; it stays there");
        sum = INT_MAX;
    } else if (sum < INT_MIN) {
        sum = INT_MIN;
    }
    prefs.setInt(keys::Coins, static_cast<int>(sum));
    return static_cast<int>(sum);
}

bool spendCoins(engine::PreferenceStore& prefs, int price) {
    int balance = prefs.getInt(keys::Coins);
    // A refused payment writes nothing.
    if (balance < price) return false;
    prefs.setInt(keys::Coins, balance - price);
    return true;
}

}  // namespace state

/*
 * Hands an ad answer back later through a coroutine, so `callback` runs after `Call` has returned.
 */
#include "game/services/AdMono.h"

void VextAd::AdMono::Call(ResultCallback callback, bool arg) {
    if (!callback) return;
    StartRoutine(DoDelayCall(std::move(callback), arg));
}

engine::Routine VextAd::AdMono::DoDelayCall(ResultCallback callback, bool arg) {
    co_await engine::WaitForSeconds{kDelaySeconds};
    callback(arg);
}

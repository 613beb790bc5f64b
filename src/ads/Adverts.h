// The one way the game shows an interstitial: a player who bought "no ads" never sees one,
// whoever asks. Rewarded adverts the player asks for are not affected.
#pragma once

namespace rf {

struct Adverts {
    // True once a no-ads item was granted ("NoAds" stored as 1, or the profile flag).
    static bool noAds();
    // An interstitial with no completion callback, unless noAds().
    static void interstitial();
};

}  // namespace rf

#pragma once
// Told when the cross-promotion interstitial has built its view (on the main thread).
namespace app::promo {

class Interstitiel;

class InterstitielDelegate {
public:
    virtual ~InterstitielDelegate() = default;
    virtual void interstitielDidLoad(Interstitiel* interstitiel) = 0;
};

} // namespace app::promo

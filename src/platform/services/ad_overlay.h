// What the ad stand-in shows: the full-screen interstitial and rewarded ads with their countdown and close
// button, and the banner strip at the bottom. Drawing and the close button's input only; the ads' logic
// stays in ad_mediation.
#pragma once

#include "platform/core/world.h"
#include "platform/render/view.h"

namespace pv {

class AdMediation;

class AdOverlay : public WorldModule {
public:
    // The overlay stays registered for the world's life: the renderer and the ads die with the world.
    AdOverlay(World& world, AdMediation& ads) : world_(world), ads_(ads) {}

    // Reference-pixel rectangles (1080 x 1920, origin bottom left) of the close button and the banner.
    static RectF CloseButtonRect();                  // on a 9:16 screen, in reference pixels
    static RectF CloseButtonRect(const View& view);  // the same, kept at the top right of any screen
    static RectF BannerRect();

    void OnFrameBegin() override;

private:
    void Attach();
    void HandlePointer();

    World& world_;
    AdMediation& ads_;
    int overlay_ = 0;
    bool attached_ = false;
};

}  // namespace pv

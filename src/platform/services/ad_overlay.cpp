// The stand-in's screens, drawn above everything else through the renderer's overlay hook. Attached on
// the first frame that has a renderer, whatever order the modules were installed in.
#include "platform/services/ad_overlay.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/services/ad_mediation.h"

namespace pv {
namespace {

constexpr int kOverlayOrder = 100000;  // above the UI canvas and the toast

// A reference rectangle (y up) as a target rectangle (y down).
RectF ToTarget(const View& v, const RectF& r) {
    Vec2 a = v.ReferenceToTarget({r.x, r.y + r.h});
    Vec2 b = v.ReferenceToTarget({r.x + r.w, r.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A rectangle laid out for the 1080 x 1920 design frame, moved with the given edge of a screen of another
// shape: anchor 0 keeps it on the bottom, 0.5 centres it, 1 keeps it at the top (and the right edge).
RectF Placed(const View& v, RectF r, float anchor) {
    Vec2 size = v.referenceSize();
    r.y += (size.y - kReferenceHeight) * anchor;
    if (anchor >= 1) r.x += (size.x - kReferenceWidth) * 0.5f;
    return r;
}

void Label(Painter& p, const std::string& text, const RectF& refBox, float refSize, Color color) {
    TextStyle style;
    style.size = refSize * p.view().referenceScale();
    style.color = color;
    style.align = TextAlign::MiddleCenter;
    style.richText = false;
    p.DrawText(text, style, ToTarget(p.view(), refBox));
}

void DrawFullscreen(Painter& p, const AdMediation& ads) {
    const AdMediation::Showing& s = *ads.showing();
    const View& v = p.view();
    p.FillRect({0, 0, v.targetWidth, v.targetHeight}, {0.04f, 0.05f, 0.09f, 0.96f});
    bool rewarded = s.format == AdFormat::Rewarded;
    p.FillRect(ToTarget(v, Placed(v, {120, 520, 840, 880}, 0.5f)),
               rewarded ? Color{0.98f, 0.76f, 0.18f, 1} : Color{0.27f, 0.62f, 0.95f, 1});
    Label(p, rewarded ? "Rewarded video" : "Advertisement", Placed(v, {0, 1500, 1080, 140}, 0.5f), 76,
          Color::White());
    Label(p, "Test ad", Placed(v, {120, 1150, 840, 160}, 0.5f), 96, Color::Black());
    int left = static_cast<int>(std::ceil(ads.Remaining()));
    std::string status;
    if (rewarded)
        status = left > 0 ? Format("Reward in {}", left) : "Reward earned";
    else if (left > 0)
        status = Format("Close in {}", left);
    Label(p, status, Placed(v, {120, 700, 840, 160}, 0.5f), 72, Color::Black());
    if (!ads.CanClose()) return;
    RectF closeRef = AdOverlay::CloseButtonRect(v);
    RectF close = ToTarget(v, closeRef);
    // Before the reward, closing gives it up: the button is there, but dimmed.
    bool early = rewarded && left > 0;
    p.FillRect(close, early ? Color{0.35f, 0.35f, 0.4f, 0.8f} : Color{0.92f, 0.92f, 0.95f, 1});
    Label(p, "X", closeRef, 80, early ? Color{0.8f, 0.8f, 0.85f, 1} : Color::Black());
}

void DrawBanner(Painter& p, const AdMediation& ads) {
    p.FillRect(ToTarget(p.view(), AdOverlay::BannerRect()), ads.bannerColor());
    Label(p, "Test ad - banner", AdOverlay::BannerRect(), 48, Color{0.85f, 0.85f, 0.85f, 1});
}

}  // namespace

RectF AdOverlay::CloseButtonRect() {
    return {900, 1740, 140, 140};
}
RectF AdOverlay::CloseButtonRect(const View& v) {
    return Placed(v, CloseButtonRect(), 1);
}
RectF AdOverlay::BannerRect() {
    return {0, 0, kReferenceWidth, 150};
}

void AdOverlay::Attach() {
    attached_ = true;
    auto* render = world_.GetModule<RenderModule>();
    if (!render) return;
    overlay_ = render->AddOverlay(
        [this](Painter& p) {
            if (ads_.showing())
                DrawFullscreen(p, ads_);
            else if (ads_.bannerVisible())
                DrawBanner(p, ads_);
        },
        kOverlayOrder);
}

void AdOverlay::HandlePointer() {
    if (!ads_.showing() && !ads_.bannerVisible()) return;
    auto* input = world_.GetModule<InputModule>();
    auto* render = world_.GetModule<RenderModule>();
    if (!input || !render) return;
    bool pressed = input->GetMouseButtonDown(0);
    if (!ads_.showing()) {
        // The banner is drawn over the game's bottom edge: a press on it is the banner's, not the
        // control's underneath.
        if (!pressed) return;
        Vec2 ref = render->ScreenView().ScreenToReference(input->mousePosition());
        if (!BannerRect().Contains(ref)) return;
        input->CapturePointer();
        ads_.ClickBanner();
        return;
    }
    // The ad covers the game: no press made on it (nor one held when it appeared) reaches the game.
    input->CapturePointer();
    if (!pressed) return;
    View view = render->ScreenView();
    Vec2 ref = view.ScreenToReference(input->mousePosition());
    if (CloseButtonRect(view).Contains(ref))
        ads_.CloseAd();
    else
        ads_.ClickAd();
}

void AdOverlay::OnFrameBegin() {
    if (!attached_) Attach();
    HandlePointer();
}

}  // namespace pv

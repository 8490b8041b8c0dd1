// A look inside one level run while tuning it: PV_DEBUG_LEVEL=N [PV_DEBUG_SOLUTION=k|-1 for no shield].
#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/bees/bee_controller.h"
#include "actors/dog/dog_controller.h"
#include "level/game_controller.h"
#include "level_play.h"

namespace pv::test {
namespace {

// Plays one level chosen through the environment and prints what goes on in it; it makes no
// assertions of its own and is skipped when no level is named. The callback given to PlayLevel
// reads the live scene through GameController and prints the clock, then the dogs, the bees and
// the drawn lines. A summary of the outcome follows after the run.
TEST(LevelDebug, Trace) {
    const char* level = std::getenv("PV_DEBUG_LEVEL");
    if (!level) GTEST_SKIP();
    int n = std::atoi(level);
    const char* which = std::getenv("PV_DEBUG_SOLUTION");
    // Unset or not a number means 0, the first solution; 1 is the second, and any negative number
    // takes the noShield script.
    int k = which ? std::atoi(which) : 0;
    nlohmann::json file = LevelFile(n);
    nlohmann::json script = k < 0 ? file["noShield"] : file["solutions"][k];
    int frame = 0;
    Outcome o = PlayLevel(n, script, 1, 0, 30, [&](World& w) {
        // Prints on calls 30, 60, 90 and so on. The counter comes first in the condition, so calls
        // without a controller are counted too.
        if (++frame % 30 || !GameController::gcon) return;
        GameController* g = GameController::gcon;
        std::printf("t %.2f playing %d timeLeft %.2f\n", w.time().unscaledTime, g->playing, g->timeLeft);
        for (auto& d : g->targets)
            if (d)
                std::printf("  dog %.2f %.2f alive %d state %d\n", d->transform().position().x,
                            d->transform().position().y, d->GetComponent<DogController>()->alive,
                            static_cast<int>(d->GetComponent<DogController>()->currentState));
        // Entries can be null, so each is tested before its components are read.
        for (auto& b : g->Enemies)
            if (b) {
                auto* c = b->GetComponent<BeeController>();
                std::printf("  bee %.2f %.2f active %d flying %d bouncing %d speed %.1f\n",
                            b->transform().position().x, b->transform().position().y, b->activeInHierarchy(),
                            c->_Flying, c->_bouncing, c->curSpeed);
            }
        for (auto& l : g->DrewLines)
            if (l)
                std::printf("  line %s %.2f %.2f rot %.1f\n", l->name.c_str(), l->transform().position().x,
                            l->transform().position().y, l->transform().rotation());
    });
    std::printf("result %d won %d stars %d length %.2f error '%s'\n", o.result, o.won, o.stars, o.length,
                o.error.c_str());
}

}  // namespace
}  // namespace pv::test

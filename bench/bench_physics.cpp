// Physics overhead: a level-sized world stepped through our components and as bare Box2D, and the cost of
// rebuilding a drawn line's polygon collider, whole and as the line grows point by point. Closing lines:
// "polygon append: median X us, worst Y us at 1000 points", "physics overhead: 30 bees R1, 200 bees R2" and,
// with the hard bee's own per-frame steering on every bee, "physics overhead hard: 30 bees R1, 200 bees R2".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "actors/bees/bee_controller2.h"
#include "level/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/decompose.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/target_joint2d.h"

using namespace pv;

namespace {

constexpr int kSteps = 350;
constexpr float kDt = 0.02f;
constexpr float kBeeRadius = 0.07f;
constexpr float kBeeMaxForce = 8.0f;

// The outline the drawing code builds around a stroke's centre points.
std::vector<Vec2> StrokeOutline(const std::vector<Vec2>& centre, float w0, float w1) {
    std::vector<Vec2> front, back;
    size_t m = centre.size() - 1;
    float theta = 0;
    for (size_t i = 0; i <= m; ++i) {
        if (i < m)
            theta = std::atan2(centre[i].y - centre[i + 1].y, centre[i].x - centre[i + 1].x) + 1.5707964f;
        float h = 0.5f * (w0 + (w1 - w0) * static_cast<float>(i) / static_cast<float>(m));
        Vec2 o{std::cos(theta) * h, std::sin(theta) * h};
        back.push_back(centre[i] + o);
        front.push_back(centre[i] - o);
    }
    std::reverse(front.begin(), front.end());
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// A gently waving stroke of `segments` segments across the level.
std::vector<Vec2> StrokeCentre(int segments, float y) {
    std::vector<Vec2> c;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        c.push_back({-4 + 8 * t, y + 0.4f * std::sin(t * 9.0f)});
    }
    return c;
}

Vec2 BeeStart(int i) {
    return {-3.0f + (i % 20) * 0.3f, 5.0f + (i / 20) * 0.3f};
}
Vec2 BeeTarget(int i, int step) {
    float t = step * kDt;
    Vec2 centre{2.5f * std::cos(t * 0.9f), 1.8f + 1.0f * std::sin(t * 1.3f)};
    float a = i * 2.399f;
    return centre + Vec2{0.6f * std::cos(a), 0.6f * std::sin(a)};
}

const Vec2 kDogAt[2] = {{-2.5f, 1.0f}, {2.5f, 1.0f}};
const Vec2 kDogSize{0.8f, 0.6f};

// ---- through our components

// Hard bees steer themselves: each frame their component moves the pull point one unit above their dog.
// They touch nothing here, so both worlds keep simulating the same motion and only the steering differs.
Vec2 HardBeeTarget(const Vec2& dog) {
    return dog + Vec2{0, 1};
}

struct OurLevel {
    World world;
    std::vector<TargetJoint2D*> joints;
    std::vector<Rigidbody2D*> bodies;
    std::vector<BeeController2*> hardBees;
    std::vector<Object*> dogs;
    bool hard = false;

    explicit OurLevel(int bees, bool withHardBees = false) : hard(withHardBees) {
        RegisterPhysicsTypes(world.types());
        InstallPhysics(world, PlatformConfig{});
        world.GetModule<PhysicsModule>()->OnSceneLoaded(nlohmann::json::parse(
            hard ? R"({"physics": {"ignoreLayers": [["Bee", "Bee"], ["Bee", "Default"]]}})"
                 : R"({"physics": {"ignoreLayers": [["Bee", "Bee"]]}})"));
        int beeLayer = world.FindLayer("Bee");
        // Each object is filled in while inactive and then switched on, as a loaded scene is, so every
        // fixture is made once and in the same order as in the bare world.
        auto make = [&](const char* name, Vec2 at) {
            Object* o = world.CreateObject(name);
            o->SetActive(false);
            o->transform().SetPosition({at.x, at.y, 0});
            return o;
        };
        Object* ground = make("Ground", {0, -0.5f});
        ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        ground->SetActive(true);

        Object* line = make("Drawing0", {0, 0});
        auto* lineBody = line->AddComponent<Rigidbody2D>();
        lineBody->SetMass(50);
        line->AddComponent<PolygonCollider2D>()->SetPoints(StrokeOutline(StrokeCentre(100, 3), 0.15f, 0.15f));
        line->SetActive(true);
        bodies.push_back(lineBody);

        GameController* gcon = nullptr;
        if (hard) {
            gcon = world.CreateObject("GameController")->AddComponent<GameController>();
            gcon->prepare = false;
            gcon->playing = true;
            gcon->timeLeft = 1e9f;
        }
        for (Vec2 at : kDogAt) {
            Object* dog = make("Dog", at);
            bodies.push_back(dog->AddComponent<Rigidbody2D>());
            dog->AddComponent<BoxCollider2D>()->SetSize(kDogSize);
            dog->SetActive(true);
            dogs.push_back(dog);
        }
        for (int i = 0; i < bees; ++i) {
            Object* bee = make("Bee", BeeStart(i));
            bee->SetLayer(beeLayer);
            auto* rb = bee->AddComponent<Rigidbody2D>();
            rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
            bee->AddComponent<CircleCollider2D>()->SetRadius(kBeeRadius);
            auto* joint = bee->AddComponent<TargetJoint2D>();
            joint->SetMaxForce(kBeeMaxForce);
            joints.push_back(joint);
            bodies.push_back(rb);
            if (hard) {
                auto* c = bee->AddComponent<BeeController2>();
                c->targetJoint = joint;
                c->Target = dogs[i % 2];
                c->_Flying = true;
                hardBees.push_back(c);
            }
            bee->SetActive(true);
        }
        if (gcon)
            for (Object* d : dogs)
                gcon->targets.emplace_back(d);
    }
    std::vector<Vec2> Positions() const {
        std::vector<Vec2> out;
        for (auto* rb : bodies)
            out.push_back(rb->transform().position().xy());
        return out;
    }
    void Step(int step) {
        if (!hard)
            for (size_t i = 0; i < joints.size(); ++i)
                joints[i]->SetTarget(BeeTarget(static_cast<int>(i), step));
        world.Step(kDt);
        if (!hard || step != 0) return;
        // A hard bee draws its dog at random when it starts; give each the dog the bare world gives it.
        for (size_t i = 0; i < hardBees.size(); ++i) {
            hardBees[i]->Target = dogs[i % 2];
            joints[i]->SetTarget(HardBeeTarget(dogs[i % 2]->transform().position().xy()));
        }
    }
};

// ---- bare Box2D, the same bodies and fixtures

struct BareLevel {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* ground = nullptr;
    std::vector<b2MouseJoint*> joints;
    std::vector<b2Body*> bodies;
    std::vector<b2Body*> dogs;
    bool hard = false;

    explicit BareLevel(int bees, bool withHardBees = false) : hard(withHardBees) {
        b2BodyDef gd;
        ground = world.CreateBody(&gd);
        b2BodyDef floorDef;
        floorDef.position.Set(0, -0.5f);
        b2Body* floor = world.CreateBody(&floorDef);
        b2PolygonShape floorShape;
        floorShape.SetAsBox(10, 0.5f);
        b2FixtureDef floorFixture;
        floorFixture.shape = &floorShape;
        floorFixture.friction = 0.4f;
        floor->CreateFixture(&floorFixture);

        b2BodyDef ld;
        ld.type = b2_dynamicBody;
        ld.angularDamping = 0.05f;
        b2Body* line = world.CreateBody(&ld);
        std::vector<ConvexPiece> pieces;
        DecomposePolygon(StrokeOutline(StrokeCentre(100, 3), 0.15f, 0.15f), pieces);
        for (auto& p : pieces) {
            b2Vec2 v[8];
            for (int i = 0; i < p.count; ++i)
                v[i].Set(p.points[i].x, p.points[i].y);
            b2PolygonShape s;
            s.Set(v, p.count);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0.4f;
            line->CreateFixture(&fd);
        }
        ScaleMass(line, 50);
        bodies.push_back(line);

        for (Vec2 at : kDogAt) {
            b2BodyDef dd;
            dd.type = b2_dynamicBody;
            dd.position.Set(at.x, at.y);
            dd.angularDamping = 0.05f;
            b2Body* dog = world.CreateBody(&dd);
            b2PolygonShape s;
            s.SetAsBox(kDogSize.x / 2, kDogSize.y / 2);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0.4f;
            dog->CreateFixture(&fd);
            ScaleMass(dog, 1);
            bodies.push_back(dog);
            dogs.push_back(dog);
        }
        for (int i = 0; i < bees; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            Vec2 at = BeeStart(i);
            bd.position.Set(at.x, at.y);
            bd.fixedRotation = true;
            bd.angularDamping = 0.05f;
            b2Body* bee = world.CreateBody(&bd);
            b2CircleShape s;
            s.m_radius = kBeeRadius;
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0.4f;
            fd.filter.categoryBits = 2;
            fd.filter.maskBits = hard ? 0 : 0xFFFF & ~2;  // bees pass through each other (hard: everything)
            bee->CreateFixture(&fd);
            ScaleMass(bee, 1);
            bodies.push_back(bee);
            b2MouseJointDef jd;
            jd.bodyA = ground;
            jd.bodyB = bee;
            jd.target = bee->GetPosition();
            jd.maxForce = kBeeMaxForce;
            b2LinearStiffness(jd.stiffness, jd.damping, 5.0f, 1.0f, ground, bee);
            joints.push_back(static_cast<b2MouseJoint*>(world.CreateJoint(&jd)));
        }
    }
    std::vector<Vec2> Positions() const {
        std::vector<Vec2> out;
        for (auto* b : bodies)
            out.push_back({b->GetPosition().x, b->GetPosition().y});
        return out;
    }
    static void ScaleMass(b2Body* body, float mass) {
        b2MassData md;
        body->GetMassData(&md);
        float k = mass / md.mass;
        md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * k + mass * b2Dot(md.center, md.center);
        md.mass = mass;
        body->SetMassData(&md);
    }
    void Step(int step) {
        if (hard) {
            // As the hard bee does it: the physics step first, then each frame's new pull point.
            world.Step(kDt, 8, 3);
            for (size_t i = 0; i < joints.size(); ++i) {
                b2Vec2 dog = dogs[i % 2]->GetPosition();
                Vec2 t = HardBeeTarget({dog.x, dog.y});
                joints[i]->SetTarget(b2Vec2(t.x, t.y));
            }
            return;
        }
        for (size_t i = 0; i < joints.size(); ++i) {
            Vec2 t = BeeTarget(static_cast<int>(i), step);
            joints[i]->SetTarget(b2Vec2(t.x, t.y));
        }
        world.Step(kDt, 8, 3);
    }
};

template <class Level>
double SecondsPerStep(int bees, bool hard = false) {
    Level level(bees, hard);
    auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s)
        level.Step(s);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / kSteps;
}

template <class Level>
void BM_Level(benchmark::State& state) {
    int bees = static_cast<int>(state.range(0));
    for (auto _ : state)
        state.SetIterationTime(SecondsPerStep<Level>(bees));
    state.SetLabel("per step");
}
// Each iteration is a whole level of 350 steps; the time reported is per step.
BENCHMARK_TEMPLATE(BM_Level, OurLevel)
    ->Arg(30)
    ->Arg(200)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Level, BareLevel)
    ->Arg(30)
    ->Arg(200)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- the drawn line's collider, rebuilt for every accepted point

std::vector<Vec2> RebuildPath(int n, int variant) {
    std::vector<Vec2> c;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / (n - 1);
        c.push_back({-4 + 8 * t, 2 + 0.8f * std::sin(t * 12.0f + variant * 0.01f)});
    }
    return StrokeOutline(c, 0.1f, 0.3f);  // 2n points, widths changing along the line
}

void BM_DecomposeStroke(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    auto path = RebuildPath(n, 0);
    std::vector<ConvexPiece> pieces;
    for (auto _ : state) {
        DecomposePolygon(path, pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_DecomposeStroke)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PolygonColliderRebuild(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    World world;
    InstallPhysics(world, PlatformConfig{});
    Object* line = world.CreateObject("Drawing0");
    auto* rb = line->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // as while drawing
    auto* poly = line->AddComponent<PolygonCollider2D>();
    std::vector<Vec2> paths[2] = {RebuildPath(n, 0), RebuildPath(n, 1)};
    b2World& box2d = world.GetModule<PhysicsModule>()->box2d();
    int k = 0;
    for (auto _ : state) {
        poly->SetPoints(paths[k++ & 1]);
        box2d.Step(0, 8, 3);  // what the next fixed step does first: new proxies find their pairs
    }
    state.counters["fixtures"] = poly->fixtureCount();
}
BENCHMARK(BM_PolygonColliderRebuild)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- a line drawn point by point: every accepted point sets the grown outline on the collider

constexpr int kAppendPoints = 1000;

// Centre points 0.13 apart (the drawing's minimum spacing is 0.12), wandering as a hand does.
std::vector<Vec2> DrawnCentre(int count) {
    std::vector<Vec2> c{{-6, 0}};
    for (int i = 1; i < count; ++i) {
        float a = 0.9f * std::sin(i * 0.05f) + 0.3f * std::sin(i * 0.31f);
        c.push_back(c.back() + Vec2{std::cos(a), std::sin(a)} * 0.13f);
    }
    return c;
}

// The outline of the first `count` centre points, as the drawing code builds it (constant width: a
// tapering one moves every point on each append, so nothing could be kept).
std::vector<Vec2> DrawnOutline(const std::vector<Vec2>& centre, int count) {
    std::vector<Vec2> part(centre.begin(), centre.begin() + count);
    return StrokeOutline(part, 0.15f, 0.15f);
}

struct AppendRun {
    std::vector<double> perPoint;  // seconds, for 2 .. kAppendPoints centre points
    int fixtures = 0;
};

// One stroke on a kinematic body (as while drawing), a physics step after every point as the game runs
// them, timing SetPoints together with that step's pairing of the new proxies.
AppendRun RunAppend(const std::vector<std::vector<Vec2>>& outlines) {
    World world;
    InstallPhysics(world, PlatformConfig{});
    Object* line = world.CreateObject("Drawing0");
    auto* rb = line->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* poly = line->AddComponent<PolygonCollider2D>();
    b2World& box2d = world.GetModule<PhysicsModule>()->box2d();
    AppendRun run;
    for (const auto& outline : outlines) {
        auto t0 = std::chrono::steady_clock::now();
        poly->SetPoints(outline);
        box2d.Step(0, 8, 3);
        auto t1 = std::chrono::steady_clock::now();
        run.perPoint.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    run.fixtures = poly->fixtureCount();
    return run;
}

std::vector<std::vector<Vec2>> AppendOutlines() {
    auto centre = DrawnCentre(kAppendPoints);
    std::vector<std::vector<Vec2>> outlines;
    for (int n = 2; n <= kAppendPoints; ++n)
        outlines.push_back(DrawnOutline(centre, n));
    return outlines;
}

void BM_PolygonAppendStroke(benchmark::State& state) {
    auto outlines = AppendOutlines();
    AppendRun run;
    for (auto _ : state) {
        run = RunAppend(outlines);
        double total = 0;
        for (double s : run.perPoint)
            total += s;
        state.SetIterationTime(total / static_cast<double>(run.perPoint.size()));
    }
    state.counters["fixtures"] = run.fixtures;
    state.SetLabel("mean per point, 1000-point stroke");
}
BENCHMARK(BM_PolygonAppendStroke)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Median and worst per-point cost over several strokes: for each point, the median of its runs (one slow
// run is the machine, not the collider), then the median and the worst of those.
void PrintAppendSummary() {
    auto outlines = AppendOutlines();
    constexpr int kRuns = 5;
    std::vector<std::vector<double>> runs;
    for (int r = 0; r < kRuns; ++r)
        runs.push_back(RunAppend(outlines).perPoint);
    std::vector<double> perPoint(outlines.size());
    size_t worstAt = 0;
    for (size_t i = 0; i < perPoint.size(); ++i) {
        std::vector<double> v;
        for (auto& run : runs)
            v.push_back(run[i]);
        std::sort(v.begin(), v.end());
        perPoint[i] = v[v.size() / 2];
        if (perPoint[i] > perPoint[worstAt]) worstAt = i;
    }
    double worst = perPoint[worstAt];
    std::vector<double> sorted = perPoint;
    std::sort(sorted.begin(), sorted.end());
    std::printf("polygon append: worst at %zu points; last point %.1f us\n", worstAt + 2,
                perPoint.back() * 1e6);
    std::printf("polygon append: median %.1f us, worst %.1f us at %d points\n",
                sorted[sorted.size() / 2] * 1e6, worst * 1e6, kAppendPoints);
}

// How far apart the two worlds' bodies end up: the comparison only means something when both simulate
// the same motion.
float Divergence(int bees, bool hard) {
    OurLevel ours(bees, hard);
    BareLevel bare(bees, hard);
    for (int s = 0; s < kSteps; ++s) {
        ours.Step(s);
        bare.Step(s);
    }
    auto a = ours.Positions(), b = bare.Positions();
    float worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, Vec2::Distance(a[i], b[i]));
    return worst;
}

// Alternating runs, median of each: the ratio printed last.
double OverheadRatio(int bees, bool hard = false) {
    std::vector<double> ours, bare;
    for (int r = 0; r < 7; ++r) {
        ours.push_back(SecondsPerStep<OurLevel>(bees, hard));
        bare.push_back(SecondsPerStep<BareLevel>(bees, hard));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bare.begin(), bare.end());
    double o = ours[ours.size() / 2], b = bare[bare.size() / 2];
    std::printf("%d %sbees: ours %.1f us/step, bare Box2D %.1f us/step, bodies apart after %d steps: %g\n",
                bees, hard ? "hard " : "", o * 1e6, b * 1e6, kSteps, Divergence(bees, hard));
    return o / b;
}

}  // namespace

int main(int argc, char** argv) {
    // --no-ratio skips the closing comparison (for profiling single benchmarks).
    bool ratio = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--no-ratio")
            ratio = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintAppendSummary();
    if (!ratio) return 0;
    double r30 = OverheadRatio(30);
    double r200 = OverheadRatio(200);
    std::printf("physics overhead: 30 bees %.3f, 200 bees %.3f\n", r30, r200);
    double h30 = OverheadRatio(30, true);
    double h200 = OverheadRatio(200, true);
    std::printf("physics overhead hard: 30 bees %.3f, 200 bees %.3f\n", h30, h200);
    return 0;
}

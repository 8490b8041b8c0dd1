// The solver: sample strokes of many shapes around the dogs, keep those that win, check the shortest on
// trials, then shrink and reshape the best while it stays robust, and confirm it on trials it never saw.
#include "app/solve.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/attempt_pool.h"
#include "app/start_level.h"
#include "app/trials.h"
#include "platform/core/paths.h"

namespace pv {

namespace {

// Searches for a short stroke that wins a level on nearly all of a set of varied trials. RunSolve
// reads the level's geometry, then checks a given script, measures difficulty or searches. In a
// search, strokes go from Sample through Finish to the attempt pool; winners of one trial pass
// through Evaluate and Robust into a list sorted by length, which Mutate then works on. Evaluate
// resets the counts it fills, so they describe its latest call. All random choices draw on one
// Rng, so an added draw changes every later stroke of a seed.
constexpr double kStrokeAt = 0.6;  // seconds after the level scene loads: the level takes input by then
constexpr int kTrials = 30;
constexpr int kConfirmFirst = 31;  // the unseen trials: 31 to 60
// Where a finger can draw: inside the view, a unit in from its sides, under the HUD strip.
constexpr float kMinX = -4.9f, kMaxX = 4.9f, kMinY = -6.4f, kMaxY = 4.4f;
constexpr float kDogTop = 1.15f;   // a dog's head above its spot
constexpr float kDogFoot = 0.65f;  // a spot above the surface the dog stands on

using Clock = std::chrono::steady_clock;

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x2545F4914F6CDD1Dull + 1) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 24 bits over 2^24 give a fraction from 0 up to but not including 1, which a float
    // holds exactly.
    float U(float a, float b) { return a + (b - a) * static_cast<float>((Next() >> 40) / 16777216.0); }
    // n must be positive; the result runs from 0 to n - 1.
    int I(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // Box-Muller: two uniform draws make one normally distributed value. u starts at 1e-6 because
    // log(0) is infinite, which also bounds the result to about 5.3 sigma.
    float N(float sigma) {
        float u = U(1e-6f, 1.0f), v = U(0.0f, 1.0f);
        return sigma * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
    }

private:
    uint64_t state_;
};

// Sample and Mutate leave length at 0 until Finish measures it, and the two counts mean nothing
// before Evaluate has run.
struct Candidate {
    std::vector<Vec2> points;
    double length = 0;
    std::string shape;
    int wins = 0;
    int played = 0;
};

// The stroke's duration comes from its length, so the candidate must have gone through Finish.
nlohmann::json ScriptOf(const Candidate& c) {
    return StrokeScript(c.points, kStrokeAt, StrokeDuration(c.length));
}

// The points as the script will write them (hundredths), so what is measured is what is printed.
bool Finish(Candidate& c, const LevelShape& level) {
    for (Vec2& p : c.points) {
        // Clamping comes before rounding; the bounds are whole hundredths themselves, so rounding
        // cannot push a point back outside. 1.234 becomes 1.23.
        p.x = std::round(std::clamp(p.x, kMinX, kMaxX) * 100) / 100;
        p.y = std::round(std::clamp(p.y, kMinY, kMaxY) * 100) / 100;
    }
    // Clamping and rounding can put neighbours on the same spot, for example two points beyond the
    // same corner; merging them avoids segments of no length.
    c.points.erase(
        std::unique(c.points.begin(), c.points.end(),
                    [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < 0.02f; }),
        c.points.end());
    c.length = PolylineLength(c.points);
    // Keeps 5 % clear of the level's limit: with a limit of 20 the longest accepted line is 19.
    return c.points.size() >= 2 && c.length >= 0.5 && c.length <= level.maxLength * 0.95;
}

// Where a shape is aimed. spread is the distance between the outermost dogs when aiming at all of
// them, and 0 when aiming at one.
struct Target {
    float x, spot, top, foot, spread;
};

// Needs at least one dog, which ReadLevelShape guarantees.
Target PickTarget(Rng& rng, const LevelShape& level) {
    float minX = level.dogs.front().x, maxX = minX, spot = level.dogs.front().y;
    for (Vec2 d : level.dogs) {
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x);
        spot = std::max(spot, d.y);
    }
    Vec2 d = level.dogs[static_cast<size_t>(rng.I(static_cast<int>(level.dogs.size())))];
    Target t{d.x, d.y, d.y + kDogTop, d.y - kDogFoot, 0};
    // With several dogs, half of the draws aim at the whole group: dogs at x = -1 and x = 3 give
    // the middle 1 and a spread of 4, at the height of the highest spot.
    if (level.dogs.size() > 1 && rng.I(2) == 0)
        t = {(minX + maxX) / 2, spot, spot + kDogTop, spot - kDogFoot, maxX - minX};
    return t;
}

// Returns n + 1 points, both ends included. A negative sweep runs clockwise, and n must not be 0.
std::vector<Vec2> Arc(Vec2 centre, float radius, float start, float sweep, int n) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(n);
        pts.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return pts;
}

// Sample draws an index below 8, so that number must follow the length of this list. A name
// without a branch of its own there would be drawn as a polyline.
const char* const kShapes[] = {"lid", "segment", "roof", "cap", "arc", "hook", "wall", "polyline"};

// The points are raw: they may lie outside the drawable area or make too long a line, and Finish
// decides whether the stroke can be used.
Candidate Sample(Rng& rng, const LevelShape& level) {
    Candidate c;
    Target t = PickTarget(rng, level);
    // Half the spread is added to the reach of every shape but the segment, so a stroke aimed at a
    // group can span it.
    float w = t.spread / 2;
    c.shape = kShapes[rng.I(8)];
    if (c.shape == "lid" || c.shape == "hook") {
        Vec2 mid(t.x + rng.U(-1.5f, 1.5f), t.top + rng.U(0.1f, 3.0f));
        float angle = rng.U(-0.6f, 0.6f), half = rng.U(0.4f, 2.5f) + w;
        Vec2 dir(std::cos(angle), std::sin(angle));
        c.points = {mid - dir * half, mid + dir * half};
        if (c.shape == "hook") {
            // The tail turns to either side by chance, but its y part is forced to be negative, so
            // it hangs down from whichever end it is attached to.
            float bend = rng.U(0.3f, 1.6f), turn = rng.U(0.8f, 2.2f) * (rng.I(2) ? 1.0f : -1.0f);
            Vec2 b(std::cos(angle - turn), std::sin(angle - turn));
            if (rng.I(2)) {
                c.points.push_back(c.points.back() + Vec2(b.x, -std::fabs(b.y)) * bend);
            } else {
                c.points.insert(c.points.begin(), c.points.front() + Vec2(-b.x, -std::fabs(b.y)) * bend);
            }
        }
    } else if (c.shape == "segment") {
        // Half a turn covers every direction of a straight line. The middle may also lie beside or
        // below the dog, not only above it.
        Vec2 mid(t.x + rng.U(-3.5f, 3.5f), t.spot + rng.U(-1.0f, 4.0f));
        float angle = rng.U(0.0f, 3.14159f), half = rng.U(0.4f, 3.0f);
        Vec2 dir(std::cos(angle), std::sin(angle));
        c.points = {mid - dir * half, mid + dir * half};
    } else if (c.shape == "roof") {
        Vec2 apex(t.x + rng.U(-1.0f, 1.0f), t.top + rng.U(0.2f, 2.5f));
        c.points = {apex + Vec2(-rng.U(0.5f, 3.0f) - w, -rng.U(0.2f, 3.0f)), apex,
                    apex + Vec2(rng.U(0.5f, 3.0f) + w, -rng.U(0.2f, 3.0f))};
    } else if (c.shape == "cap") {
        // The two sides get separate widths, and each leg its own lower end near the ground, so
        // the cap is seldom symmetrical.
        float x0 = t.x - rng.U(0.6f, 3.0f) - w, x1 = t.x + rng.U(0.6f, 3.0f) + w,
              top = t.top + rng.U(0.1f, 2.0f);
        c.points = {
            {x0, t.foot + rng.U(-0.2f, 1.5f)}, {x0, top}, {x1, top}, {x1, t.foot + rng.U(-0.2f, 1.5f)}};
    } else if (c.shape == "arc") {
        Vec2 centre(t.x + rng.U(-1.0f, 1.0f), t.spot + rng.U(-0.8f, 2.0f));
        // The widest sweep, 5.8 radians, leaves a gap of about half a radian in the circle.
        c.points = Arc(centre, rng.U(0.8f, 3.0f) + w, rng.U(0.0f, 6.2832f), rng.U(0.8f, 5.8f), 10);
    } else if (c.shape == "wall") {
        float side = rng.I(2) ? 1.0f : -1.0f;
        float x = t.x + side * (rng.U(0.6f, 3.0f) + w), y0 = t.foot + rng.U(-0.2f, 1.0f);
        c.points = {{x, y0}, {x + rng.U(-0.8f, 0.8f), y0 + rng.U(1.0f, 4.0f)}};
    } else {
        int n = 3 + rng.I(3);
        for (int i = 0; i < n; ++i)
            c.points.emplace_back(t.x + rng.U(-3.0f - w, 3.0f + w), t.spot + rng.U(-1.0f, 4.0f));
    }
    return c;
}

// Points along the polyline from arc length `from` to `to`.
std::vector<Vec2> Trim(const std::vector<Vec2>& pts, double from, double to) {
    std::vector<Vec2> out;
    double walked = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        double seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        double a = walked, b = walked + seg;
        walked = b;
        // A segment that just touches `from` adds the same point twice, which Finish merges later.
        if (seg <= 0 || b < from || a > to) continue;
        auto at = [&](double s) {
            float f = static_cast<float>((s - a) / seg);
            return Vec2::Lerp(pts[i - 1], pts[i], std::clamp(f, 0.0f, 1.0f));
        };
        // The start point is added once, then the end of every segment reached. For points at x =
        // 0, 2, 5 trimmed from 1 to 4, the first segment gives 1 and 2, the second gives 4.
        if (out.empty()) out.push_back(at(std::max(a, from)));
        out.push_back(at(std::min(b, to)));
    }
    return out;
}

// Uses the parent's measured length, while the child's length and counts start at 0, so Finish
// must follow before the child is compared or played. scale sets the size of the change.
Candidate Mutate(const Candidate& parent, Rng& rng, float scale) {
    Candidate c;
    c.shape = parent.shape;
    c.points = parent.points;
    Vec2 centre;
    for (Vec2 p : c.points)
        centre += p / static_cast<float>(c.points.size());
    switch (rng.I(5)) {
        case 0: {  // shrink about the centre
            // At scale 1 the line loses 2 to 20 % of its size, at the smallest scale of 0.15 only
            // 0.3 to 3 %.
            float s = 1 - rng.U(0.02f, 0.2f) * scale;
            for (Vec2& p : c.points)
                p = centre + (p - centre) * s;
            break;
        }
        case 1: {  // shrink along one axis
            float s = 1 - rng.U(0.03f, 0.25f) * scale;
            bool alongX = rng.I(2) == 0;
            for (Vec2& p : c.points)
                (alongX ? p.x : p.y) = (alongX ? centre.x : centre.y) +
                                       ((alongX ? p.x : p.y) - (alongX ? centre.x : centre.y)) * s;
            break;
        }
        case 2: {  // cut one end
            // Cuts 2 to 15 % of the length at scale 1, so a parent of length 10 loses 0.2 to 1.5.
            double cut = parent.length * rng.U(0.02f, 0.15f) * scale;
            c.points = rng.I(2) ? Trim(c.points, cut, parent.length) : Trim(c.points, 0, parent.length - cut);
            break;
        }
        // Moving points separately can also lengthen the line; the search discards such a child by
        // its length.
        case 3:  // reshape
            for (Vec2& p : c.points)
                p += Vec2(rng.N(0.15f * scale), rng.N(0.15f * scale));
            break;
        default: {  // move
            Vec2 d(rng.N(0.25f * scale), rng.N(0.25f * scale));
            for (Vec2& p : c.points)
                p += d;
            break;
        }
    }
    return c;
}

// Plays each candidate on trials [first, first + count), seeds in groups so that a candidate that has lost
// more than `allowed` stops being played.
void Evaluate(AttemptPool& pool, std::vector<Candidate*> cands, int first, int count, int allowed) {
    for (Candidate* c : cands)
        c->wins = c->played = 0;
    // A group has at least 5 trials and at least one per worker, but no more than count, which
    // must itself be 5 or more for clamp to be valid. With 8 workers and 30 trials the groups are
    // 8, 8, 8 and 6.
    int group = std::clamp(pool.jobs(), 5, count);
    for (int start = 0; start < count && !cands.empty(); start += group) {
        std::vector<AttemptJob> jobs;
        std::vector<Candidate*> owner;
        for (int k = first + start; k < first + std::min(count, start + group); ++k) {
            Trial trial = TrialNumber(k);
            for (Candidate* c : cands) {
                // Every remaining candidate plays the same trials, so their win counts can be
                // compared. owner runs parallel to jobs and ties each result back to its
                // candidate.
                jobs.push_back({trial.seed, ApplyTrial(ScriptOf(*c), trial)});
                owner.push_back(c);
            }
        }
        std::vector<AttemptResult> results = pool.Run(jobs);
        for (size_t i = 0; i < results.size(); ++i) {
            owner[i]->played += 1;
            owner[i]->wins += results[i].won ? 1 : 0;
        }
        // Checked between groups only, so a candidate finishes the group in which it fails. With 3
        // losses allowed, four losses among the first 5 trials leave played at 5.
        std::erase_if(cands, [allowed](Candidate* c) { return c->played - c->wins > allowed; });
    }
}

// The test on played rejects candidates dropped early; the test on losses catches those that
// failed only in the last group.
bool Robust(const Candidate& c, int count, int allowed) {
    return c.played == count && c.played - c.wins <= allowed;
}

struct NaiveShape {
    std::string name;
    std::vector<Vec2> points;
};

// The first tries a player makes, over the dogs (over all of them when there are several).
std::vector<NaiveShape> NaiveShapes(const LevelShape& level) {
    float minX = level.dogs.front().x, maxX = minX, spot = level.dogs.front().y;
    for (Vec2 d : level.dogs) {
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x);
        spot = std::max(spot, d.y);
    }
    float x = (minX + maxX) / 2, w = (maxX - minX) / 2, top = spot + kDogTop, foot = spot - kDogFoot;
    // The wall stands on the side of the first hive, or on the left when the level has none.
    float hiveSide = level.hives.empty() ? -1.0f : (level.hives.front().x >= x ? 1.0f : -1.0f);
    // A full turn of 16 segments that ends where it began. The radius grows with the distance
    // between the dogs, so a wide group can push the ring past the length limit.
    std::vector<Vec2> ring = Arc({x, spot + 0.25f}, 1.5f + w, 0, 6.2832f, 16);
    return {{"lid", {{x - 1 - w, top + 0.6f}, {x + 1 + w, top + 0.6f}}},
            {"roof", {{x - 2 - w, top - 0.2f}, {x, top + 1.4f}, {x + 2 + w, top - 0.2f}}},
            {"dome", Arc({x, foot}, 2.2f + w, 3.14159f, -3.14159f, 12)},
            {"ring", ring},
            {"wall", {{x + hiveSide * (1.3f + w), foot + 0.1f}, {x + hiveSide * (1.3f + w), top + 0.9f}}}};
}

// Mode 0 with level 3 gives levels/normal/003.json; any mode other than 0 and 1 is looked up under
// boss.
std::filesystem::path LevelPath(const std::filesystem::path& data, const StartLevelRequest& level) {
    const char* folder = level.mode == 0 ? "normal" : level.mode == 1 ? "hard" : "boss";
    char name[16];
    std::snprintf(name, sizeof name, "%03d.json", level.level);
    return data / "levels" / folder / name;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Fixed(double v, int digits = 2) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

}  // namespace

bool ReadLevelShape(const std::filesystem::path& file, LevelShape& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "no level file " + file.string();
        return false;
    }
    // With exceptions turned off, bad JSON yields a discarded value, which is no object and so
    // fails the next check.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        error = file.string() + ": not a level file";
        return false;
    }
    const nlohmann::json& root = doc["object"];
    // Left pointing into doc at the last matching component, so doc must stay alive while map is
    // in use.
    const nlohmann::json* map = nullptr;
    if (root.contains("components") && root["components"].is_array())
        for (const auto& c : root["components"])
            if (c.is_object() && c.value("type", "") == "MapController") map = &c;
    if (!map) {
        error = file.string() + ": the level has no MapController";
        return false;
    }
    out.maxLength = map->value("_maxLength", 20.0f);
    out.length3Star = map->value("_length3Star", 0.0f);
    out.length2Star = map->value("_length2Star", 0.0f);
    // Resolves a path such as "Level/A/B" by requiring the root's name in front and then
    // descending child by child. Among children of equal name the last one wins, and a missing
    // part gives null.
    auto find = [&](const std::string& path) -> const nlohmann::json* {
        std::string prefix = root.value("name", "Level") + "/";
        if (path.rfind(prefix, 0) != 0) return nullptr;
        const nlohmann::json* at = &root;
        std::stringstream parts(path.substr(prefix.size()));
        std::string part;
        while (std::getline(parts, part, '/')) {
            const nlohmann::json* next = nullptr;
            if (at->contains("children") && (*at)["children"].is_array())
                for (const auto& child : (*at)["children"])
                    if (child.is_object() && child.value("name", "") == part) next = &child;
            if (!next) return nullptr;
            at = next;
        }
        return at;
    };
    auto positions = [&](const char* field, std::vector<Vec2>& into) {
        for (const auto& name : map->value(field, nlohmann::json::array())) {
            // Names that lead nowhere and objects without a position are skipped, so a list can be
            // shorter than the field it comes from. The object's own position is used as it
            // stands; those of its parents are not added.
            const nlohmann::json* o = name.is_string() ? find(name.get<std::string>()) : nullptr;
            if (!o || !o->contains("position") || !(*o)["position"].is_array() || (*o)["position"].size() < 2)
                continue;
            into.emplace_back((*o)["position"][0].get<float>(), (*o)["position"][1].get<float>());
        }
    };
    // Both lists are appended to, so the caller must pass a fresh LevelShape.
    positions("dogs", out.dogs);
    positions("beeBoxes", out.hives);
    // Later code reads the first dog without checking, so a level without one must stop here.
    if (out.dogs.empty()) {
        error = file.string() + ": the level has no dog spot";
        return false;
    }
    return true;
}

// Returns 0 with a result on `out`, 1 when no line proved robust, and 2 for unusable input;
// progress and messages for people go to `err`.
int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    auto started = Clock::now();
    StartLevelRequest request;
    std::string error;
    if (!ParseStartLevel(options.level, request, error)) {
        // Drops the message's own prefix, up to its first colon and the blank behind it, so that
        // only this tool's prefix is left.
        err << "pelvoran solve: " << error.substr(error.find(':') + 2) << "\n";
        return 2;
    }
    if (options.attempts < 0) {
        err << "pelvoran solve: --attempts must be 0 (seconds count) or more\n";
        return 2;
    }
    // Written as a negation so that NaN is refused too.
    if (!(options.budget > 0)) {
        err << "pelvoran solve: --budget must be more than 0 seconds\n";
        return 2;
    }
    std::filesystem::path data = FindDataDir(options.dataDir.string());
    LevelShape level;
    if (!ReadLevelShape(LevelPath(data, request), level, error)) {
        err << "pelvoran solve: " << error << "\n";
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one worker.
    int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    LevelRunOptions base;
    base.level = request;
    base.dataDir = data;
    AttemptPool pool(base, kStrokeAt, jobs);
    Rng rng(options.seed);
    // Three losses in 30 trials, so at least 27 must be won.
    const int allowed = kTrials / 10;  // 90 % of the trials

    // Sampling: every stroke on one trial, the trials spread over the seeds so every worker has work.
    std::vector<Candidate> winners;
    long long sampled = 0, sampledWins = 0;
    auto sampleRound = [&](int count) {
        std::vector<Candidate> round;
        // Strokes that Finish rejects are replaced by new draws and do not count as sampled.
        while (static_cast<int>(round.size()) < count) {
            Candidate c = Sample(rng, level);
            if (Finish(c, level)) round.push_back(std::move(c));
        }
        std::vector<AttemptJob> jobsList;
        for (size_t i = 0; i < round.size(); ++i) {
            // sampled grows only after the round has been played, so sampled + i is the stroke's
            // running number. With 58 sampled before, the stroke at i = 3 has number 61 and plays
            // trial 2.
            Trial trial = TrialNumber(1 + static_cast<int>((sampled + static_cast<long long>(i)) % kTrials));
            jobsList.push_back({trial.seed, ApplyTrial(ScriptOf(round[i]), trial)});
        }
        std::vector<AttemptResult> results = pool.Run(jobsList);
        for (size_t i = 0; i < round.size(); ++i) {
            ++sampled;
            if (!results[i].won) continue;
            ++sampledWins;
            winners.push_back(std::move(round[i]));
        }
    };

    if (!options.check.empty()) {
        Script parsed;
        nlohmann::json script;
        // A file that cannot be opened leaves the script null, and one that cannot be parsed makes
        // it a discarded value; ParseScript refuses both.
        if (std::ifstream in(options.check); in) script = nlohmann::json::parse(in, nullptr, false);
        if (!ParseScript(script, parsed, error)) {
            err << "pelvoran solve: --check " << options.check << ": "
                << (error.empty() ? "unreadable" : error) << "\n";
            return 2;
        }
        std::vector<AttemptJob> jobsList;
        for (int k = options.firstTrial; k < options.firstTrial + options.trials; ++k) {
            Trial trial = TrialNumber(k);
            // The trials are applied to the JSON form; the parsed script above serves only to
            // validate it.
            jobsList.push_back({trial.seed, ApplyTrial(script, trial)});
        }
        std::vector<AttemptResult> results = pool.Run(jobsList);
        int wins = 0;
        std::array<int, 4> stars{};
        for (const AttemptResult& r : results) {
            wins += r.won;
            // A loss adds 0 here. Index 0 gathers wins without a star, which count in wins but are
            // not listed in the report.
            stars[static_cast<size_t>(std::clamp(r.stars, 0, 3))] += r.won;
        }
        nlohmann::ordered_json report;
        report["level"] = options.level;
        report["wins"] = wins;
        report["trials"] = options.trials;
        report["first"] = options.firstTrial;
        report["stars"] = {stars[1], stars[2], stars[3]};
        // The length comes from the first trial played, rounded to hundredths.
        report["length"] = results.empty() ? 0.0 : std::round(results.front().length * 100.0) / 100.0;
        out << report.dump() << "\n";
        return 0;
    }

    // Ten rounds of 60 make 600 strokes, and as the count starts at 0 each of the 30 trials gets
    // 20 of them.
    if (options.difficulty) {
        // A fixed number of strokes, so the share is the same on every machine.
        for (int r = 0; r < 10; ++r)
            sampleRound(60);
        nlohmann::ordered_json report;
        report["level"] = options.level;
        report["sampled"] = sampled;
        report["won"] = sampledWins;
        report["share"] =
            std::round(1000.0 * static_cast<double>(sampledWins) / static_cast<double>(sampled)) / 1000.0;
        nlohmann::ordered_json naive = nlohmann::ordered_json::object();
        for (const NaiveShape& shape : NaiveShapes(level)) {
            Candidate c;
            c.points = shape.points;
            if (!Finish(c, level)) {
                naive[shape.name] = "too long";
                continue;
            }
            // Allowing 10 losses in 10 trials keeps every shape in play to the end, so the result
            // is always out of ten.
            Evaluate(pool, {&c}, 1, 10, 10);
            naive[shape.name] = std::to_string(c.wins) + "/10";
        }
        report["naive"] = naive;
        out << report.dump() << "\n";
        err << options.level << ": " << sampledWins << " of " << sampled << " sampled strokes win ("
            << Fixed(100.0 * static_cast<double>(sampledWins) / static_cast<double>(sampled), 1)
            << " %); naive shapes " << naive.dump() << "; " << Fixed(Seconds(started), 1) << " s\n";
        return 0;
    }

    // The share of the budget spent: of the seconds, or of the attempts when those are given.
    auto spent = [&]() {
        // When a number of attempts is given, the stages below follow the attempts played and not
        // the speed of the machine. The value can pass 1, since a round is never broken off.
        return options.attempts > 0
                   ? static_cast<double>(pool.played()) / static_cast<double>(options.attempts)
                   : Seconds(started) / options.budget;
    };
    // Sorted by length after every addition, so the front is the shortest robust line so far.
    std::vector<Candidate> robust;
    size_t checked = 0;  // winners already checked on the trials
    auto checkShortest = [&]() {
        // Sorts only the new winners; those before checked have had their turn.
        std::sort(winners.begin() + static_cast<long>(checked), winners.end(),
                  [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
        // With nothing robust yet the huge value lets every length through. Afterwards lines up to
        // 30 % longer than the best are still tried, as reshaping may shorten them.
        double best = robust.empty() ? 1e9 : robust.front().length;
        std::vector<Candidate*> batch;
        for (size_t i = checked;
             i < winners.size() && batch.size() < static_cast<size_t>(std::max(8, 2 * jobs)); ++i)
            if (winners[i].length < best * 1.3) batch.push_back(&winners[i]);
        // Winners that did not fit the batch or were too long are passed over for good as well,
        // not kept for the next round.
        checked = winners.size();
        Evaluate(pool, batch, 1, kTrials, allowed);
        for (Candidate* c : batch)
            if (Robust(*c, kTrials, allowed)) robust.push_back(*c);
        std::sort(robust.begin(), robust.end(),
                  [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
    };
    const int roundSize = std::max(48, 24 * jobs);
    // Samples for 30 % of the budget, and goes on up to 75 % only while no robust line exists.
    while (spent() < 0.3 || (robust.empty() && spent() < 0.75)) {
        sampleRound(roundSize);
        if (winners.size() > checked) checkShortest();
    }

    // Shrinking and reshaping the shortest robust lines.
    float scale = 1;
    // Stops at 85 %, which leaves the rest of the budget for the confirmation.
    while (!robust.empty() && spent() < 0.85) {
        double best = robust.front().length;
        std::vector<Candidate> mutants;
        int parents = std::min<int>(3, static_cast<int>(robust.size()));
        // The limit on tries ends the round when few children qualify, for example when the best
        // line is already close to the minimum length.
        for (int tries = 0; static_cast<int>(mutants.size()) < std::max(12, 3 * jobs) && tries < 5000;
             ++tries) {
            Candidate m = Mutate(robust[static_cast<size_t>(rng.I(parents))], rng, scale);
            // A child must be at least half a percent shorter than the best: under 9.95 when the
            // best is 10.
            if (Finish(m, level) && m.length < best * 0.995) mutants.push_back(std::move(m));
        }
        // The pointers are taken once mutants has stopped growing, since a later push_back could
        // move its elements.
        std::vector<Candidate*> batch;
        for (Candidate& m : mutants)
            batch.push_back(&m);
        Evaluate(pool, batch, 1, kTrials, allowed);
        bool improved = false;
        for (Candidate& m : mutants)
            if (Robust(m, kTrials, allowed)) {
                improved = improved || m.length < best;
                robust.push_back(m);
            }
        std::sort(robust.begin(), robust.end(),
                  [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
        // The list is sorted, so the longest lines are the ones dropped.
        if (robust.size() > 24) robust.resize(24);
        // Success widens the changes again, failure narrows them: starting at 1, repeated failures
        // give 0.7, 0.49, 0.34 and so on, down to 0.15.
        scale = improved ? std::min(1.0f, scale * 1.2f) : std::max(0.15f, scale * 0.7f);
    }

    // Confirmation on trials the search never played.
    const Candidate* answer = nullptr;
    for (Candidate& c : robust) {
        // Evaluate resets the counts, so a copy is played and the original keeps its wins from the
        // search. Winning 28 of the searched and 29 of the unseen trials is then reported as
        // 57/60.
        Candidate copy = c;
        Evaluate(pool, {&copy}, kConfirmFirst, kTrials, allowed);
        if (Robust(copy, kTrials, allowed)) {
            c.played += copy.played;
            c.wins += copy.wins;
            answer = &c;
            break;
        }
        // Checked after a failed candidate, so the shortest line is confirmed even when the budget
        // has run out.
        if (spent() > 1.1) break;
    }
    double elapsed = Seconds(started);
    if (!answer) {
        err << options.level << ": no robust line found; " << pool.played() << " attempts, " << sampled
            << " strokes sampled (" << sampledWins << " won a trial), " << Fixed(elapsed, 1) << " s\n";
        return 1;
    }
    // Only the script goes to `out`, so it can be saved as it is and passed back through --check.
    out << ScriptOf(*answer).dump() << "\n";
    err << options.level << ": ink " << Fixed(answer->length) << " (" << answer->shape << "), won "
        << answer->wins << "/" << answer->played << " trials (" << kTrials << " searched, " << kTrials
        << " unseen); " << sampled << " strokes sampled, " << sampledWins << " won their trial ("
        << Fixed(100.0 * static_cast<double>(sampledWins) / static_cast<double>(std::max(1LL, sampled)), 1)
        << " %); " << pool.played() << " attempts in " << Fixed(elapsed, 1) << " s on "
        << std::max(1, pool.jobs()) << " workers; level thresholds now 3 stars "
        << Fixed(level.length3Star, 1) << ", 2 stars " << Fixed(level.length2Star, 1) << ", limit "
        << Fixed(level.maxLength, 1) << "\n";
    return 0;
}

}  // namespace pv

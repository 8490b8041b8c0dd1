// Convex decomposition: strip cutting for stroke outlines, ear clipping for other polygons, Box2D checks.
#include "platform/physics/decompose.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pv {

namespace {

// b2_linearSlop: Box2D welds polygon points closer than half of it, so pieces keep them a full slop apart.
constexpr float kWeld = 0.005f;
// Box2D asserts on areas below b2_epsilon (1.2e-7); stay well clear of rounding there.
constexpr float kMinArea = 1e-6f;
// Turns flatter than this (sine of the angle) count as straight.
constexpr float kFlatSin = 1e-3f;
// A strip cut is accepted while its folded (negatively wound) pieces stay below this share of its area.
constexpr double kMaxFoldShare = 0.02;

struct Poly {
    int n = 0;
    std::array<Vec2, 2 * kMaxPieceVertices> p;
};

float Cross3(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Turn at `b` on the way a -> b -> c: +1 left (convex for counter-clockwise), -1 right, 0 straight or a
// spike.
int Turn(Vec2 a, Vec2 b, Vec2 c) {
    Vec2 e1 = b - a, e2 = c - b;
    float cr = Vec2::Cross(e1, e2);
    float scale = std::sqrt(e1.SqrLength() * e2.SqrLength());
    if (std::fabs(cr) <= kFlatSin * scale) return 0;
    return cr > 0 ? 1 : -1;
}

double TriArea(Vec2 a, Vec2 b, Vec2 c) {
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// ---- pieces

bool PolyIsConvexAfterFlattening(Poly& q) {
    // Drops straight and barely-reflex corners (they lie on the chord within the tolerance), then demands
    // left turns everywhere.
    bool changed = true;
    while (changed && q.n >= 3) {
        changed = false;
        for (int i = 0; i < q.n; ++i) {
            Vec2 a = q.p[(i + q.n - 1) % q.n], b = q.p[i], c = q.p[(i + 1) % q.n];
            Vec2 e1 = b - a, e2 = c - b;
            float cr = Vec2::Cross(e1, e2);
            float scale = std::sqrt(e1.SqrLength() * e2.SqrLength());
            if (cr > kFlatSin * scale) continue;
            if (cr < -kFlatSin * scale) return false;
            for (int k = i; k + 1 < q.n; ++k)
                q.p[k] = q.p[k + 1];
            --q.n;
            changed = true;
            break;
        }
    }
    return q.n >= 3;
}

// Joins two counter-clockwise convex polygons that share an edge, when the union is convex and fits Box2D.
bool MergeConvex(const Poly& a, const Poly& b, Poly& out) {
    for (int i = 0; i < a.n; ++i) {
        Vec2 u = a.p[i], v = a.p[(i + 1) % a.n];
        for (int j = 0; j < b.n; ++j) {
            if (!(b.p[j] == v && b.p[(j + 1) % b.n] == u)) continue;
            Poly m;
            for (int k = 0; k < a.n; ++k)
                m.p[m.n++] = a.p[(i + 1 + k) % a.n];  // v ... u
            for (int k = 2; k < b.n; ++k)
                m.p[m.n++] = b.p[(j + k) % b.n];  // after u, before v
            if (!PolyIsConvexAfterFlattening(m) || m.n > kMaxPieceVertices) return false;
            out = m;
            return true;
        }
    }
    return false;
}

// Turns a stream of counter-clockwise triangles (neighbours mostly adjacent) into merged convex pieces.
class PieceSink {
public:
    explicit PieceSink(std::vector<ConvexPiece>& out) : out_(out) {}
    void Add(Vec2 a, Vec2 b, Vec2 c) {
        Poly t;
        t.n = 3;
        t.p[0] = a;
        t.p[1] = b;
        t.p[2] = c;
        if (has_) {
            Poly merged;
            if (MergeConvex(cur_, t, merged)) {
                cur_ = merged;
                return;
            }
            Flush();
        }
        cur_ = t;
        has_ = true;
    }
    void Flush() {
        if (!has_) return;
        has_ = false;
        ConvexPiece piece;
        if (MakeConvexPiece(cur_.p.data(), cur_.n, piece)) out_.push_back(piece);
    }

private:
    std::vector<ConvexPiece>& out_;
    Poly cur_;
    bool has_ = false;
};

// ---- cleaning

// Finite points without consecutive duplicates, straight runs or spikes (zero-area needles).
std::vector<Vec2> CleanPath(const std::vector<Vec2>& path) {
    std::vector<Vec2> pts;
    pts.reserve(path.size());
    for (Vec2 p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && (p - pts.back()).SqrLength() < kWeld * kWeld * 0.25f) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() < kWeld * kWeld * 0.25f)
        pts.pop_back();
    // A stack pass removes straight and spiking corners; the wrap-around is settled by a second look at the
    // seam.
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts) {
        while (out.size() >= 2 && Turn(out[out.size() - 2], out.back(), p) == 0)
            out.pop_back();
        if (!out.empty() && (p - out.back()).SqrLength() < kWeld * kWeld * 0.25f) continue;
        out.push_back(p);
    }
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        size_t n = out.size();
        if (Turn(out[n - 2], out[n - 1], out[0]) == 0 ||
            (out[n - 1] - out[0]).SqrLength() < kWeld * kWeld * 0.25f) {
            out.pop_back();
            changed = true;
        } else if (Turn(out[n - 1], out[0], out[1]) == 0) {
            out.erase(out.begin());
            changed = true;
        }
    }
    return out;
}

// ---- strip cutting

// Cuts the outline into triangles between its two sides, which run from the start cap at (s, s+1) to the end
// cap on the closing edge, always taking the shorter rung next. Folds (negative triangles) are left out.
bool TryStrip(const std::vector<Vec2>& p, int s, double sign, std::vector<ConvexPiece>& out) {
    const int n = static_cast<int>(p.size());
    const int lastA = s, lastB = n - 2 - s;
    auto A = [&](int i) { return p[s - i]; };
    auto B = [&](int j) { return p[s + 1 + j]; };
    size_t mark = out.size();
    PieceSink sink(out);
    double pos = 0, neg = 0;
    int i = 0, j = 0;
    while (i < lastA || j < lastB) {
        bool advanceA;
        if (i == lastA) {
            advanceA = false;
        } else if (j == lastB) {
            advanceA = true;
        } else {
            advanceA = (A(i + 1) - B(j)).SqrLength() <= (A(i) - B(j + 1)).SqrLength();
        }
        Vec2 a, b, c;
        if (advanceA) {
            a = A(i + 1), b = A(i), c = B(j);
            ++i;
        } else {
            a = B(j), b = B(j + 1), c = A(i);
            ++j;
        }
        double area = TriArea(a, b, c) * sign;
        if (area > 0) {
            pos += area;
            if (sign > 0)
                sink.Add(a, b, c);
            else
                sink.Add(c, b, a);
        } else {
            neg -= area;
            sink.Flush();
        }
    }
    sink.Flush();
    if (pos > 0 && neg <= kMaxFoldShare * pos) return true;
    out.resize(mark);
    return false;
}

// Start caps worth trying: an edge with a half turn across it, or one vertex turning about by itself
// (a pointed end).
std::vector<int> StartCapCandidates(const std::vector<Vec2>& p, double sign) {
    const int n = static_cast<int>(p.size());
    std::vector<float> turn(n, 0.0f);
    for (int v = 0; v < n; ++v) {
        Vec2 a = p[(v + n - 1) % n], b = p[v], c = p[(v + 1) % n];
        Vec2 e1 = b - a, e2 = c - b;
        float cr = Vec2::Cross(e1, e2) * static_cast<float>(sign);
        if (cr <= 0) continue;
        float d = Vec2::Dot(e1, e2);
        if (d > 0.866f * std::sqrt(e1.SqrLength() * e2.SqrLength())) continue;  // under 30 degrees
        turn[v] = std::atan2(cr, d);
    }
    std::vector<std::pair<float, int>> scored;
    for (int s = 1; s + 2 < n; ++s) {
        if (turn[s] > 0 && turn[s + 1] > 0) scored.emplace_back(std::fabs(turn[s] + turn[s + 1] - kPi), s);
        if (turn[s] > 2.0f) scored.emplace_back(std::fabs(turn[s] - kPi) + 0.25f, s);
    }
    std::sort(scored.begin(), scored.end());
    std::vector<int> out;
    for (auto& [score, s] : scored) {
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        if (out.size() == 3) break;
    }
    return out;
}

// ---- ear clipping (simple polygons; self-intersecting leftovers are clipped as well as they go)

void EarClip(std::vector<Vec2> p, std::vector<ConvexPiece>& out) {
    const int n = static_cast<int>(p.size());
    std::vector<int> prev(n), next(n);
    std::vector<char> alive(n, 1), reflex(n, 0);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    std::vector<int> reflexList;
    for (int i = 0; i < n; ++i)
        if (Turn(p[prev[i]], p[i], p[next[i]]) < 0) {
            reflex[i] = 1;
            reflexList.push_back(i);
        }
    auto isEar = [&](int i) {
        int a = prev[i], c = next[i];
        if (Turn(p[a], p[i], p[c]) <= 0) return false;
        Vec2 pa = p[a], pb = p[i], pc = p[c];
        for (int r : reflexList) {
            if (!alive[r] || !reflex[r] || r == a || r == i || r == c) continue;
            Vec2 q = p[r];
            if (q == pa || q == pb || q == pc) continue;
            if (Cross3(pa, pb, q) >= 0 && Cross3(pb, pc, q) >= 0 && Cross3(pc, pa, q) >= 0) return false;
        }
        return true;
    };
    PieceSink sink(out);
    int remaining = n;
    auto removeVertex = [&](int i) {
        alive[i] = 0;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        --remaining;
    };
    // After a clip the two neighbours may turn convex, or straight (then they go without a triangle).
    auto settle = [&](int v) {
        while (remaining > 3 && alive[v]) {
            int t = Turn(p[prev[v]], p[v], p[next[v]]);
            if (t != 0) {
                reflex[v] = t < 0;
                return;
            }
            int before = prev[v];
            removeVertex(v);
            v = before;
        }
    };
    int i = 0, misses = 0;
    while (remaining > 3) {
        if (isEar(i)) {
            int a = prev[i], c = next[i];
            sink.Add(p[a], p[i], p[c]);
            removeVertex(i);
            settle(a);
            settle(c);
            i = alive[c] ? c : next[a];
            misses = 0;
            continue;
        }
        i = next[i];
        if (++misses <= remaining) continue;
        // No ear left: the path crosses itself. Clip any left turn, or give up on a wrongly wound rest.
        int start = i, found = -1;
        do {
            if (Turn(p[prev[i]], p[i], p[next[i]]) > 0) {
                found = i;
                break;
            }
            i = next[i];
        } while (i != start);
        if (found < 0) break;
        int a = prev[found], c = next[found];
        sink.Add(p[a], p[found], p[c]);
        removeVertex(found);
        settle(a);
        settle(c);
        i = alive[c] ? c : next[a];
        misses = 0;
    }
    if (remaining == 3) {
        int a = i;
        while (!alive[a])
            a = (a + 1) % n;
        int b = next[a], c = next[b];
        if (TriArea(p[a], p[b], p[c]) > 0) sink.Add(p[a], p[b], p[c]);
    }
    sink.Flush();
}

}  // namespace

double SignedArea(const std::vector<Vec2>& path) {
    double a = 0;
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = path[i], q = path[(i + 1) % n];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return 0.5 * a;
}

bool MakeConvexPiece(const Vec2* points, int count, ConvexPiece& out) {
    // Distinct finite points, a full slop apart.
    std::array<Vec2, 4 * kMaxPieceVertices> ps;
    int n = 0;
    for (int i = 0; i < count && n < static_cast<int>(ps.size()); ++i) {
        Vec2 v = points[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = (v - ps[j]).SqrLength() >= kWeld * kWeld;
        if (unique) ps[n++] = v;
    }
    if (n < 3) return false;
    // Monotone chain hull, dropping straight corners.
    std::sort(ps.begin(), ps.begin() + n,
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<Vec2, 8 * kMaxPieceVertices> h;
    int k = 0;
    auto keepsLeft = [&](Vec2 o, Vec2 a, Vec2 b) {
        Vec2 e1 = a - o, e2 = b - a;
        return Vec2::Cross(e1, e2) > kFlatSin * std::sqrt(e1.SqrLength() * e2.SqrLength());
    };
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && !keepsLeft(h[k - 2], h[k - 1], ps[i]))
            --k;
        h[k++] = ps[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && !keepsLeft(h[k - 2], h[k - 1], ps[i]))
            --k;
        h[k++] = ps[i];
    }
    int m = k - 1;  // the last point repeats the first
    if (m < 3 || m > kMaxPieceVertices) return false;
    // The closing corners were not tested by the chain; test every corner and the area as Box2D will.
    float area = 0;
    for (int i = 0; i < m; ++i) {
        Vec2 a = h[(i + m - 1) % m], b = h[i], c = h[(i + 1) % m];
        if (!keepsLeft(a, b, c)) return false;
        if ((c - b).SqrLength() < kWeld * kWeld) return false;
        if (i >= 1 && i + 1 < m) area += 0.5f * Vec2::Cross(h[i] - h[0], h[i + 1] - h[0]);
    }
    if (!(area > kMinArea)) return false;
    out.count = m;
    for (int i = 0; i < m; ++i)
        out.points[i] = h[i];
    return true;
}

void DecomposePolygon(const std::vector<Vec2>& path, std::vector<ConvexPiece>& out) {
    out.clear();
    std::vector<Vec2> p = CleanPath(path);
    if (p.size() < 3) return;
    double area = SignedArea(p);
    if (!(std::fabs(area) > kMinArea)) return;
    double sign = area > 0 ? 1.0 : -1.0;
    if (p.size() == 3) {
        ConvexPiece piece;
        if (MakeConvexPiece(p.data(), 3, piece)) out.push_back(piece);
        return;
    }
    for (int s : StartCapCandidates(p, sign))
        if (TryStrip(p, s, sign, out)) return;
    if (sign < 0) std::reverse(p.begin(), p.end());
    EarClip(std::move(p), out);
}

}  // namespace pv

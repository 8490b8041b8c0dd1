// PolygonCollider2D: the path as given, fixtures from its convex decomposition in body space, replaced
// piece by piece when the path changes.
#include "platform/physics/polygon_collider2d.h"

#include <algorithm>
#include <cstring>

namespace pv {

namespace {

// Exact equality: a fixture is kept only when Box2D would build the very same shape from the new piece.
bool SamePiece(const ConvexPiece& a, const ConvexPiece& b) {
    return a.count == b.count && std::memcmp(a.points, b.points, sizeof(Vec2) * a.count) == 0;
}

uint64_t HashPiece(const ConvexPiece& p) {
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(p.count);
    const auto* bytes = reinterpret_cast<const unsigned char*>(p.points);
    for (size_t i = 0; i < sizeof(Vec2) * p.count; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

}  // namespace

void PolygonCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    lastCreated_ = lastDestroyed_ = 0;
    if (!UpdateInPlace()) ShapeChanged();
}

void PolygonCollider2D::Decompose(const Affine2& toBody) {
    scratch_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i)
        scratch_[i] = toBody.Apply(points_[i] + offset());
    DecomposePolygon(scratch_, pieces_);
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody) {
    // The module empties the fixtures before it builds; if anything is left, the records cannot describe
    // it, and the next path takes the full rebuild.
    bool fresh = fixtures().empty();
    builtPieces_.clear();
    builtFixtures_.clear();
    Decompose(toBody);
    for (const ConvexPiece& piece : pieces_)
        if (AddPolygon(piece) && fresh) builtPieces_.push_back(piece);
    if (fresh) builtFixtures_ = fixtures();
}

bool PolygonCollider2D::UpdateInPlace() {
    if (!CanEditFixtures() || builtFixtures_ != fixtures() || builtPieces_.size() != fixtures().size())
        return false;
    Decompose(builtMap());
    const auto& fixtures = this->fixtures();
    const int oldN = static_cast<int>(builtPieces_.size());
    const int newN = static_cast<int>(pieces_.size());
    oldMatch_.assign(oldN, -1);
    newMatch_.assign(newN, -1);
    auto keepable = [&](int o, int n) {
        return SamePiece(builtPieces_[o], pieces_[n]) && FixtureIsCurrent(fixtures[o]);
    };
    // A line that grew keeps its whole front in place: match the common start directly, and look up only
    // the rest (by hash, so an edit in the middle of any polygon still keeps what it did not touch).
    int k = 0;
    for (; k < oldN && k < newN && keepable(k, k); ++k)
        oldMatch_[k] = newMatch_[k] = k;
    if (k < oldN && k < newN) {
        oldByHash_.clear();
        for (int o = k; o < oldN; ++o)
            oldByHash_.emplace_back(HashPiece(builtPieces_[o]), o);
        std::sort(oldByHash_.begin(), oldByHash_.end());
        for (int n = k; n < newN; ++n) {
            uint64_t h = HashPiece(pieces_[n]);
            auto it = std::lower_bound(oldByHash_.begin(), oldByHash_.end(), std::make_pair(h, -1));
            for (; it != oldByHash_.end() && it->first == h; ++it) {
                int o = it->second;
                if (oldMatch_[o] < 0 && keepable(o, n)) {
                    oldMatch_[o] = n;
                    newMatch_[n] = o;
                    break;
                }
            }
        }
    }
    drop_.assign(oldN, 0);
    int destroyed = 0, created = 0;
    for (int o = 0; o < oldN; ++o)
        if (oldMatch_[o] < 0) drop_[o] = 1, ++destroyed;
    for (int n = 0; n < newN; ++n)
        created += newMatch_[n] < 0;
    if (destroyed == 0 && created == 0) return true;

    // Kept fixtures stay in their order and the new ones follow, as Box2D and fixtures() list them; for a
    // line that grew this is exactly the order a full rebuild gives, so the mass comes out bit for bit the
    // same.
    keptPieces_.clear();
    for (int o = 0; o < oldN; ++o)
        if (!drop_[o]) keptPieces_.push_back(builtPieces_[o]);
    DropFixtures(drop_);
    builtPieces_.swap(keptPieces_);
    for (int n = 0; n < newN; ++n)
        if (newMatch_[n] < 0 && AddPolygon(pieces_[n])) builtPieces_.push_back(pieces_[n]);
    builtFixtures_ = fixtures;
    FinishFixtureEdit();
    lastCreated_ = created;
    lastDestroyed_ = destroyed;
    return true;
}

}  // namespace pv

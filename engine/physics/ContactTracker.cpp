#include "engine/physics/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/ComponentCast.h"
#include "engine/physics/PhysicsRecords.h"

#include <algorithm>

namespace engine {
namespace {

std::uint64_t pairKey(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t(lo) << 32) | hi; }
bool keyHas(std::uint64_t key, std::uint32_t seq) {
  return std::uint32_t(key >> 32) == seq || std::uint32_t(key & 0xffffffffu) == seq;
}

}  // namespace

void ContactTracker::beginStep() { touches_.clear(); }

void ContactTracker::addContact(const ColliderRecord& a, const ColliderRecord& b, Vec3 point, Vec3 normal,
                                Vec3 relativeVelocity) {
  // Pairs are kept with the earlier-enabled collider first, so their order (and with
  // it the order of events) does not depend on how Bullet lists its manifolds.
  bool swap = b.seq < a.seq;
  const ColliderRecord& first = swap ? b : a;
  const ColliderRecord& second = swap ? a : b;
  // Written in place: a touch built on the stack and copied in costs more than the
  // rest of this function, and every contact point of every step comes through here.
  Touch& t = touches_.emplace_back();
  t.key = pairKey(first.seq, second.seq);
  t.a = first.collider;
  t.b = second.collider;
  t.trigger = a.trigger() || b.trigger();
  t.relativeVelocity = swap ? -relativeVelocity : relativeVelocity;
  t.contact.point = point;
  t.contact.normal = swap ? -normal : normal;
}

void ContactTracker::sortTouches() {
  // By key, touches of one key in the order they came (std::stable_sort would allocate a
  // buffer every step). A manifold's points arrive together, so whole runs are sorted;
  // the touches themselves only move when a key came in more than one run.
  runs_.clear();
  bool sorted = true;
  for (std::uint32_t i = 0; i < touches_.size(); ++i) {
    const std::uint64_t key = touches_[i].key;
    if (!runs_.empty() && runs_.back().key == key) {
      ++runs_.back().count;
      continue;
    }
    if (!runs_.empty() && runs_.back().key > key) sorted = false;
    runs_.push_back({key, i, 1});
  }
  if (sorted) return;
  orderRuns();
  bool split = false;
  for (std::size_t r = 1; r < runs_.size() && !split; ++r) split = runs_[r].key == runs_[r - 1].key;
  if (!split) return;
  sortedTouches_.clear();
  std::size_t kept = 0;
  for (const Run& r : runs_) {
    const auto first = static_cast<std::uint32_t>(sortedTouches_.size());
    sortedTouches_.insert(sortedTouches_.end(), touches_.begin() + r.first, touches_.begin() + r.first + r.count);
    if (kept > 0 && runs_[kept - 1].key == r.key)
      runs_[kept - 1].count += r.count;
    else
      runs_[kept++] = {r.key, first, r.count};
  }
  runs_.resize(kept);
  touches_.swap(sortedTouches_);
}

void ContactTracker::orderRuns() {
  // By key, runs of one key in the order they came. Bullet keeps its manifolds in the
  // same order from step to step, so the keys mostly arrive as they did last step, and
  // the order found for them then sorts them again.
  const std::size_t n = runs_.size();
  bool same = lastKeys_.size() == n;
  for (std::size_t r = 0; same && r < n; ++r) same = lastKeys_[r] == runs_[r].key;
  if (!same) {
    lastKeys_.resize(n);
    order_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
      lastKeys_[r] = runs_[r].key;
      order_[r] = static_cast<std::uint32_t>(r);
    }
    // A later run of a key started at a later touch: its place breaks the tie.
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t x, std::uint32_t y) {
      return runs_[x].key != runs_[y].key ? runs_[x].key < runs_[y].key : x < y;
    });
  }
  sortedRuns_.resize(n);
  for (std::size_t r = 0; r < n; ++r) sortedRuns_[r] = runs_[order_[r]];
  runs_.swap(sortedRuns_);
}

void ContactTracker::endStep() {
  sortTouches();
  next_.clear();
  events_.clear();
  // One run per key now, in key order: the touches of a key sit together.
  std::size_t i = 0, j = 0;
  const std::size_t n = runs_.size(), m = pairs_.size();
  while (i < n || j < m) {
    if (j == m || (i < n && runs_[i].key < pairs_[j].key)) {
      const Run& r = runs_[i];
      const Touch& t = touches_[r.first];
      Kind kind = t.trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
      events_.push_back({kind, t.key, t.a, t.b, t.relativeVelocity, r.first, r.count});
      next_.push_back({t.key, t.a, t.b, t.trigger, false});
      ++i;
    } else if (i == n || pairs_[j].key < runs_[i].key) {
      queueEnds(pairs_[j++]);
    } else {
      const Run& r = runs_[i];
      const Touch& t = touches_[r.first];
      const Pair& p = pairs_[j];
      if (p.trigger != t.trigger || !p.delivered) {
        // The pair changed kind (a collider became a trigger), or its enter never went
        // out: start it afresh.
        queueEnds(p);
        events_.push_back({t.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, t.key, t.a, t.b,
                           t.relativeVelocity, r.first, r.count});
        next_.push_back({t.key, t.a, t.b, t.trigger, false});
      } else {
        if (t.trigger) events_.push_back({Kind::TriggerStay, t.key, t.a, t.b, Vec3(0), 0, 0});
        next_.push_back(p);
      }
      ++i;
      ++j;
    }
  }
  pairs_.swap(next_);
  // Trigger events go first, each kind in its own order (std::stable_partition would
  // allocate a buffer every step).
  collisionEvents_.clear();
  std::size_t kept = 0;
  for (const Event& e : events_) {
    if (isTrigger(e.kind))
      events_[kept++] = e;
    else
      collisionEvents_.push_back(e);
  }
  events_.resize(kept);
  events_.insert(events_.end(), collisionEvents_.begin(), collisionEvents_.end());
}

void ContactTracker::queueEnds(const Pair& p) {
  if (!p.delivered) return;
  events_.push_back({p.trigger ? Kind::TriggerExit : Kind::CollisionExit, p.key, p.a, p.b, Vec3(0), 0, 0});
}

void ContactTracker::dispatch() {
  // Handlers may enable, disable or move colliders; nothing here pushes new events, and
  // each event checks that both colliders are still there before each call.
  for (std::size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
  events_.clear();
}

void ContactTracker::markDelivered(std::uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
  if (it != pairs_.end() && it->key == key) it->delivered = true;
}

void ContactTracker::deliver(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b || !a->isLive() || !b->isLive()) return;
  if (e.kind == Kind::TriggerEnter || e.kind == Kind::CollisionEnter) markDelivered(e.key);
  deliverSide(e, *a, *b, true, true);
  if (!a->isLive() || !b->isLive()) return;
  deliverSide(e, *b, *a, false, true);
}

void ContactTracker::colliderLeaving(const ColliderRecord& c) {
  std::vector<Pair> ended;  // local: an exit handler may disable another collider
  auto out = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
    if (!keyHas(p.key, c.seq)) return false;
    ended.push_back(p);
    return true;
  });
  pairs_.erase(out, pairs_.end());
  for (const Pair& p : ended) {
    if (!p.delivered) continue;
    Event e{p.trigger ? Kind::TriggerExit : Kind::CollisionExit, p.key, p.a, p.b, Vec3(0), 0, 0};
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) continue;
    deliverSide(e, *a, *b, true, false);
    deliverSide(e, *b, *a, false, false);
  }
}

void ContactTracker::deliverSide(const Event& e, Collider& self, Collider& other, bool sideA, bool requireLive) {
  Object* targets[2] = {&self.object(), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object()) targets[1] = &rb->object();

  const bool collision = !isTrigger(e.kind);
  // A handler can make a nested delivery (it disables a collider): only the outermost
  // one uses the shared scratch record.
  Collision local;
  Collision& c = depth_ == 0 ? scratch_ : local;
  if (collision) {
    c.collider = &other;
    c.object = &other.object();
    c.rigidbody = other.attachedRigidbody();
    c.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    c.contacts.clear();
    for (std::uint32_t t = e.firstTouch; t < e.firstTouch + e.touchCount; ++t) {
      const ContactPoint& p = touches_[t].contact;
      c.contacts.push_back({p.point, sideA ? p.normal : -p.normal, &self, &other});
    }
  }

  ++depth_;
  for (Object* o : targets) {
    if (!o) continue;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
      if (o->destroyed()) break;
      if (requireLive && (!self.isLive() || !other.isLive())) break;
      auto* b = ComponentCast<Behaviour>::of(o->components()[i].get());
      if (!b || !b->isLive()) continue;
      switch (e.kind) {
        case Kind::TriggerEnter: b->onTriggerEnter(other); break;
        case Kind::TriggerStay: b->onTriggerStay(other); break;
        case Kind::TriggerExit: b->onTriggerExit(other); break;
        case Kind::CollisionEnter: b->onCollisionEnter(c); break;
        case Kind::CollisionExit: b->onCollisionExit(c); break;
      }
    }
  }
  --depth_;
}

}  // namespace engine

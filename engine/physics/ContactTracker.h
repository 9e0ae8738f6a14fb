#pragma once
// engine/physics internals: which collider pairs touch, step after step, and the
// trigger and collision events that follow from it. Contacts are gathered after a Bullet
// step and delivered afterwards, never from inside Bullet.
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <vector>

namespace engine {

struct ColliderRecord;

class ContactTracker {
 public:
  /// Starts gathering the contacts of the step that just ran.
  void beginStep();
  /// One contact point between two colliders: `normal` points from b toward a, and
  /// `relativeVelocity` is b's velocity minus a's before the step.
  void addContact(const ColliderRecord& a, const ColliderRecord& b, Vec3 point, Vec3 normal,
                  Vec3 relativeVelocity);
  /// Compares the touching pairs with those of the last step and queues the events.
  void endStep();
  /// Delivers the queued events: trigger pairs first, then collision pairs, each in the
  /// order their colliders were enabled. Both sides of a pair receive each event.
  void dispatch();
  /// A collider is leaving (disabled, destroyed, deactivated): the pairs it was in end
  /// at once, with exit events on both sides.
  void colliderLeaving(const ColliderRecord& c);

  /// Pairs touching now (tests and the bench read it).
  std::size_t pairCount() const { return pairs_.size(); }

  /// One contact point as gathered (what addContact made of its arguments).
  struct Touch {
    std::uint64_t key;
    Handle<Collider> a, b;
    bool trigger;
    Vec3 relativeVelocity;
    ContactPoint contact;  // seen from a: normal toward a
  };
  /// The touches gathered so far this step, in arrival order (endStep may then regroup
  /// them by pair).
  std::size_t touchCount() const { return touches_.size(); }
  const Touch* touches() const { return touches_.data(); }
  /// Touches gathered in an earlier step, again, as they were (a resting pair's).
  void addTouches(const Touch* first, std::size_t count) { touches_.insert(touches_.end(), first, first + count); }

 private:
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  struct Pair {
    std::uint64_t key;
    Handle<Collider> a, b;
    bool trigger;
    bool delivered;  // its enter went out, so its end owes an exit
  };
  struct Event {
    Kind kind;
    std::uint64_t key;
    Handle<Collider> a, b;
    Vec3 relativeVelocity;
    std::uint32_t firstTouch, touchCount;  // contacts in touches_ (collision enter)
  };

  void queueEnds(const Pair& p);
  void deliver(const Event& e);
  void deliverSide(const Event& e, Collider& self, Collider& other, bool sideA, bool requireLive);
  void markDelivered(std::uint64_t key);
  static bool isTrigger(Kind k) { return k <= Kind::TriggerExit; }

  /// Touches of one key that arrived one after another (a manifold's points).
  struct Run {
    std::uint64_t key;
    std::uint32_t first, count;
  };
  void sortTouches();
  void orderRuns();

  std::vector<Touch> touches_;
  std::vector<Touch> sortedTouches_;  // reused by sortTouches
  std::vector<Run> runs_;
  std::vector<Run> sortedRuns_;          // reused by orderRuns
  std::vector<std::uint64_t> lastKeys_;  // the run keys of the last step that sorted them, as they came
  std::vector<std::uint32_t> order_;     // the order that sorted them
  std::vector<Pair> pairs_;  // touching after the last step, by key
  std::vector<Pair> next_;
  std::vector<Event> events_;
  std::vector<Event> collisionEvents_;  // reused while events_ is put in delivery order
  Collision scratch_;
  int depth_ = 0;
};

}  // namespace engine

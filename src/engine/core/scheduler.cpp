/*
 * Keeps each started coroutine in a slot of entries_ and resumes it once its wait is over. An
 * awaitable registers the coroutine through a Wait method, which files its id and current token in
 * a heap or list; the Run phases take these records out and hand them to Resume, which ignores one
 * whose id or token is out of date. A coroutine that ends passes through Finish, which wakes its
 * waiters, while a stopped one goes straight to Release. Stop merely flags a coroutine that is
 * executing, and Resume releases it once it suspends.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {

Scheduler::~Scheduler() {
    for (Entry& e : entries_)
        if (e.live && e.handle) e.handle.destroy();
}

// ---------------------------------------------------------------- coroutines
Scheduler::Entry* Scheduler::Live(CoroutineId id) {
    // Slot 0 is a placeholder, so index 0 serves as the null id. The generation tells apart
    // successive users of a slot: after a release moves slot 3 from generation 1 to 2, the old id
    // {3, 1} finds nothing. The pointer is good only until entries_ grows.
    if (id.index == 0 || id.index >= entries_.size()) return nullptr;
    Entry& e = entries_[id.index];
    return e.live && e.generation == id.generation ? &e : nullptr;
}
const Scheduler::Entry* Scheduler::Live(CoroutineId id) const {
    return const_cast<Scheduler*>(this)->Live(id);
}

CoroutineId Scheduler::Start(Component& owner, Coroutine co) {
    return StartHandle(owner, co.Release());
}

// Takes ownership of the handle: it ends up in a slot or is destroyed here. An empty handle gives
// the null id.
CoroutineId Scheduler::StartHandle(Component& owner, Coroutine::Handle h) {
    if (!h) return {};
    if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        // As with an inactive object in the engine this is modelled on: the sequence does not start.
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (owner.gameObject() ? owner.gameObject()->name : std::string("?")) + "' is inactive!");
        h.destroy();
        return {};
    }
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(entries_.size());
        entries_.push_back(Entry{});
    }
    // A reused slot keeps its generation and token, which go on counting so that ids and wait
    // records of its former user stay invalid. This reference must not be used after Resume, which
    // can grow the table.
    Entry& e = entries_[index];
    e.handle = h;
    e.owner = Ref<Component>(&owner);
    e.object = owner.gameObject()->id();
    e.live = true;
    e.running = false;
    e.stopRequested = false;
    e.hasWaiters = false;
    ++live_;
    CoroutineId id{index, e.generation};
    // Must be set before the first resume, because the awaitables find the scheduler and their own
    // id through the promise.
    h.promise().scheduler = this;
    h.promise().id = id;
    // Listed before the first run, so that stopping the object from inside that run already
    // reaches this coroutine.
    byObject_[e.object.Packed()].push_back(id);
    Resume(id, e.token);
    return Live(id) ? id : CoroutineId{};
}

std::uint32_t Scheduler::NextToken(CoroutineId id) {
    Entry* e = Live(id);
    return e ? ++e->token : 0;
}

void Scheduler::Resume(CoroutineId id, std::uint32_t token) {
    Entry* e = Live(id);
    if (!e || e->token != token || e->running) return;
    ++e->token;  // any other wait registered for the old token is now stale
    e->running = true;
    Coroutine::Handle h = e->handle;
    h.resume();
    e = Live(id);  // the entry table may have grown while the coroutine ran
    if (!e) return;
    e->running = false;
    // Completion is checked before the stop flag: a coroutine that ends in the very run in which
    // it was stopped still counts as finished and wakes its waiters.
    if (h.done()) {
        // Rethrown here just to read the message for the log. The coroutine then finishes as
        // usual, so its waiters go on after a failure too.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                LogHookError(e->owner.get(), "coroutine", ex.what());
            } catch (...) {
                LogHookError(e->owner.get(), "coroutine", "unknown exception");
            }
        }
        Finish(id);
    } else if (e->stopRequested) {
        Release(id);
    }
}

void Scheduler::Finish(CoroutineId id) {
    Entry* e = Live(id);
    if (!e) return;
    // The list is moved out first because Release erases it, and because a resumed waiter may
    // itself change waiters_.
    std::vector<CoroutineId> waiters;
    if (e->hasWaiters) {
        auto it = waiters_.find(id.index);
        if (it != waiters_.end()) {
            waiters = std::move(it->second);
            waiters_.erase(it);
        }
    }
    Release(id);
    for (CoroutineId w : waiters)
        if (Entry* we = Live(w)) Resume(w, we->token);
}

void Scheduler::Release(CoroutineId id) {
    Entry* e = Live(id);
    if (!e) return;
    // The frame is destroyed last, from a local copy of the handle. Destructors of the coroutine's
    // locals may call back into the scheduler, and by then the slot is already dead and all tables
    // agree.
    Coroutine::Handle h = e->handle;
    e->handle = {};
    e->live = false;
    ++e->generation;
    ++e->token;
    e->owner = Ref<Component>();
    if (e->hasWaiters) {
        waiters_.erase(id.index);
        e->hasWaiters = false;
    }
    auto it = byObject_.find(e->object.Packed());
    if (it != byObject_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
        if (v.empty()) byObject_.erase(it);
    }
    free_.push_back(id.index);
    --live_;
    if (h) h.destroy();
}

void Scheduler::Stop(CoroutineId id) {
    Entry* e = Live(id);
    if (!e) return;
    if (e->running) {
        e->stopRequested = true;  // destroyed when it next suspends
        return;
    }
    // A stopped coroutine never resumes its waiters, as with the engine this is modelled on.
    Release(id);
}

void Scheduler::StopAllOf(const Component& owner) {
    auto it = byObject_.find(owner.gameObject() ? owner.gameObject()->id().Packed() : 0);
    if (it == byObject_.end()) return;
    // Copied because Release edits this list and erases it from the map when it becomes empty.
    std::vector<CoroutineId> ids = it->second;
    for (CoroutineId id : ids)
        if (Entry* e = Live(id); e && e->owner.get() == &owner) Stop(id);
}

void Scheduler::StopAllOnObject(ObjectId object) {
    auto it = byObject_.find(object.Packed());
    if (it == byObject_.end()) return;
    std::vector<CoroutineId> ids = it->second;
    for (CoroutineId id : ids) Stop(id);
}

bool Scheduler::IsRunning(CoroutineId id) const {
    return Live(id) != nullptr;
}

Component* Scheduler::OwnerOf(CoroutineId id) const {
    const Entry* e = Live(id);
    return e ? e->owner.get() : nullptr;
}

void Scheduler::WaitScaled(CoroutineId id, double seconds) {
    Entry* e = Live(id);
    if (!e) return;
    // The sequence number settles equal wake times in order of registration, and it travels along
    // when a timer moves from the far heap to the near one.
    Timed t{world_.clock().time + seconds, seq_++, id, e->token};
    // Long sleepers wait in a far heap and move over once as their time nears, so the heap that is
    // popped every frame stays small.
    if (seconds <= kNearHorizon)
        scaled_.push(t);
    else
        scaledFar_.push(t);
}
void Scheduler::WaitRealtime(CoroutineId id, double seconds) {
    if (Entry* e = Live(id))
        realtime_.push(Timed{world_.clock().unscaledTime + seconds, seq_++, id, e->token});
}
void Scheduler::WaitNextFrame(CoroutineId id) {
    if (Entry* e = Live(id)) nextFrame_.push_back(Timed{0, seq_++, id, e->token});
}
void Scheduler::WaitEndOfFrame(CoroutineId id) {
    if (Entry* e = Live(id)) endOfFrame_.push_back(Timed{0, seq_++, id, e->token});
}
void Scheduler::WaitFixed(CoroutineId id) {
    if (Entry* e = Live(id)) fixed_.push_back(Timed{0, seq_++, id, e->token});
}
void Scheduler::WaitCondition(CoroutineId id, std::function<bool()> condition) {
    if (Entry* e = Live(id)) conditions_.push_back(Condition{id, e->token, std::move(condition)});
}
// A coroutine waiting for itself would never wake, so that is refused like an ended target.
bool Scheduler::WaitFor(CoroutineId waiter, CoroutineId target) {
    Entry* t = Live(target);
    if (!t || target == waiter) return false;
    waiters_[target.index].push_back(waiter);
    t->hasWaiters = true;
    return true;
}

void Scheduler::RunFrameWaits() {
    const double now = world_.clock().time, real = world_.clock().unscaledTime;
    // Only what was waiting before this phase resumes now; new waits go to the next frame.
    std::vector<Timed> frame;
    // Taking the list and all due timers before anything resumes means a coroutine that waits
    // again, even for zero seconds, cannot resume twice from them in one call.
    frame.swap(nextFrame_);
    // Due timers come off their heaps in wake-time order; scaled ones resume before real-time ones.
    due_.clear();
    // Must come before the near heap is emptied, so that a far timer already due after a long
    // frame still fires now. A 5 second wait begun at time 10 is due at 15 and moves over in the
    // first frame at or after 14.
    while (!scaledFar_.empty() && scaledFar_.top().when <= now + kNearHorizon) {
        scaled_.push(scaledFar_.top());
        scaledFar_.pop();
    }
    // The small tolerance keeps rounding from costing a frame: 0.1 + 0.2 comes out slightly above
    // 0.3 in doubles, yet counts as due at 0.3.
    while (!scaled_.empty() && scaled_.top().when <= now + 1e-9) {
        due_.push_back(scaled_.top());
        scaled_.pop();
    }
    while (!realtime_.empty() && realtime_.top().when <= real + 1e-9) {
        due_.push_back(realtime_.top());
        realtime_.pop();
    }
    for (const Timed& t : frame) Resume(t.id, t.token);
    // Resuming may push new timers (and reuse due_ in a nested frame phase never happens: phases do
    // not nest), so iterate by index over this frame's list.
    for (std::size_t i = 0; i < due_.size(); ++i) Resume(due_[i].id, due_[i].token);

    std::vector<Condition> conds;
    // Swapped only now, so a condition registered by a coroutine resumed above is first tested in
    // this same call, while one registered during the loop below waits for the next.
    conds.swap(conditions_);
    for (Condition& c : conds) {
        Entry* e = Live(c.id);
        if (!e || e->token != c.token) continue;
        bool holds = false;
        // A condition that throws a std::exception counts as not yet true: it is logged and tested
        // again in the next call.
        try {
            holds = c.condition();
        } catch (const std::exception& ex) {
            LogHookError(e->owner.get(), "WaitUntil", ex.what());
        }
        if (holds)
            Resume(c.id, c.token);
        else
            conditions_.push_back(std::move(c));
    }
}

void Scheduler::RunFixedWaits() {
    std::vector<Timed> v;
    // Swapping lets a coroutine that waits for the next step again join a fresh list, instead of
    // growing the one being walked.
    v.swap(fixed_);
    for (const Timed& t : v) Resume(t.id, t.token);
}

void Scheduler::RunEndOfFrame() {
    std::vector<Timed> v;
    v.swap(endOfFrame_);
    for (const Timed& t : v) Resume(t.id, t.token);
}

// ---------------------------------------------------------------- awaitables
namespace {
Scheduler& Sched(Coroutine::Handle h) {
    return *h.promise().scheduler;
}
}  // namespace

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    Sched(h).WaitScaled(h.promise().id, seconds);
}
void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    Sched(h).WaitRealtime(h.promise().id, seconds);
}
void NextFrame::await_suspend(Coroutine::Handle h) const {
    Sched(h).WaitNextFrame(h.promise().id);
}
void WaitForEndOfFrame::await_suspend(Coroutine::Handle h) const {
    Sched(h).WaitEndOfFrame(h.promise().id);
}
void WaitForFixedUpdate::await_suspend(Coroutine::Handle h) const {
    Sched(h).WaitFixed(h.promise().id);
}
void detail::WaitOnCondition(Coroutine::Handle h, std::function<bool()> condition) {
    Sched(h).WaitCondition(h.promise().id, std::move(condition));
}
// Without a current world, or when the target has already ended, the caller goes on without
// suspending.
bool WaitForCoroutine::await_ready() const {
    World* w = World::Current();
    return !w || !w->scheduler().IsRunning(target);
}
bool WaitForCoroutine::await_suspend(Coroutine::Handle h) const {
    return Sched(h).WaitFor(h.promise().id, target);
}

bool Coroutine::NestedAwaiter::await_ready() {
    return !child;
}
// Runs the child under the parent's owner up to its first wait. If it ends at once, Start gives
// the null id, WaitFor returns false and the parent continues without suspending. The parent still
// counts as running meanwhile, so a stop from within the child is only flagged and this awaiter,
// which lives in the parent's frame, stays valid.
bool Coroutine::NestedAwaiter::await_suspend(Handle parent) {
    Scheduler& s = Sched(parent);
    Component* owner = s.OwnerOf(parent.promise().id);
    if (!owner) return false;
    started = s.Start(*owner, std::move(child));
    return s.WaitFor(parent.promise().id, started);
}

}  // namespace tw

/*
 * Keeps one driver and a queue, and moves the front of the queue into the driver's place whenever
 * the bench is free and unlocked. Methods that may free the bench call end and then startNext, so
 * an Ended event comes before the next Started. Events pile up until the caller takes them, which
 * it should do after each change.
 */
#include "Turns.h"

#include <algorithm>

namespace web {

bool Turns::Join(ClientId id, const std::string& name, uint64_t nowNs)
{
    if (Drives(id) || Place(id) != 0) return false;
    queue_.push_back({id, name});
    startNext(nowNs);
    return true;
}

void Turns::Leave(ClientId id, uint64_t nowNs, const char* why)
{
    if (Drives(id)) {
        end(why);
        startNext(nowNs);
        return;
    }
    std::erase_if(queue_, [id](const Entry& e) { return e.id == id; });
}

void Turns::TakeOver(ClientId teacher, const std::string& name, uint64_t nowNs)
{
    if (Drives(teacher) && driver_->untimed) return;
    std::erase_if(queue_, [teacher](const Entry& e) { return e.id == teacher; });
    if (driver_) end("taken over");
    // Set directly, not through startNext, so a teacher can drive a locked bench and goes ahead of
    // the queue.
    driver_ = Entry{teacher, name, 0, true};
    events_.push_back({TurnEvent::Started, teacher, name, {}});
    (void)nowNs;
}

void Turns::EndTurn(uint64_t nowNs)
{
    if (!driver_) return;
    end("ended by the teacher");
    startNext(nowNs);
}

void Turns::SetLengthNs(uint64_t ns, uint64_t nowNs)
{
    // The turn in progress keeps what it was promised, cut to the new length if that is shorter.
    if (driver_ && !driver_->untimed) driver_->endNs = std::min(driver_->endNs, nowNs + ns);
    lengthNs_ = ns;
}

void Turns::SetLocked(bool locked, uint64_t nowNs)
{
    locked_ = locked;
    if (locked && driver_ && !driver_->untimed) end("locked");
    startNext(nowNs);
}

void Turns::Tick(uint64_t nowNs)
{
    if (driver_ && !driver_->untimed && nowNs >= driver_->endNs) end("time");
    startNext(nowNs);
}

std::optional<ClientId> Turns::Driver() const
{
    if (!driver_) return std::nullopt;
    return driver_->id;
}

size_t Turns::Place(ClientId id) const
{
    for (size_t i = 0; i < queue_.size(); ++i)
        if (queue_[i].id == id) return i + 1;
    return 0;
}

uint64_t Turns::WaitNs(ClientId id, uint64_t nowNs) const
{
    const size_t place = Place(id);
    if (place == 0) return 0;
    const uint64_t ahead = driver_ ? (driver_->untimed ? lengthNs_ : LeftNs(nowNs)) : 0;
    // Third in the queue, with 100 s left to the driver and turns of 300 s: 100 + 2 * 300 = 700 s.
    // An untimed driver is counted as one full turn.
    return ahead + (place - 1) * lengthNs_;
}

uint64_t Turns::LeftNs(uint64_t nowNs) const
{
    if (!driver_ || driver_->untimed || nowNs >= driver_->endNs) return 0;
    return driver_->endNs - nowNs;
}

std::vector<std::string> Turns::QueueNames() const
{
    std::vector<std::string> names;
    for (const auto& e : queue_) names.push_back(e.name);
    return names;
}

std::vector<TurnEvent> Turns::TakeEvents()
{
    std::vector<TurnEvent> out;
    out.swap(events_);
    return out;
}

// Needs a driver: it reads driver_ unchecked, and must do so before the reset.
void Turns::end(const char* why)
{
    events_.push_back({TurnEvent::Ended, driver_->id, driver_->name, why});
    driver_.reset();
}

void Turns::startNext(uint64_t nowNs)
{
    if (driver_ || locked_ || queue_.empty()) return;
    Entry next = queue_.front();
    queue_.pop_front();
    // Counted from the actual start, so a late Tick takes nothing from the next turn.
    next.endNs = nowNs + lengthNs_;
    driver_ = next;
    events_.push_back({TurnEvent::Started, next.id, next.name, {}});
}

} // namespace web

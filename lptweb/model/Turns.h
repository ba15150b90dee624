#pragma once
// Who drives the bench: one browser at a time, for a turn's length, the others in a
// queue; the teacher can take over (untimed), end a turn, lock the bench (no
// student's turn starts or goes on) and set the length. Time is the caller's
// monotonic clock in nanoseconds. Every start and end of a turn is handed out as an
// event, so the server releases what an ended turn held and writes the record.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace web {

using ClientId = uint64_t;

struct TurnEvent {
    enum Kind { Started, Ended } kind;
    ClientId id;
    std::string name;
    std::string why; // Ended: "time", "left", "gone", "ended by the teacher", "taken over", "locked"
};

class Turns {
public:
    static constexpr uint64_t DefaultLengthNs = 300'000'000'000ull;

    // Joins the queue; false when already queued or driving. A free bench starts the turn at once.
    bool Join(ClientId id, const std::string& name, uint64_t nowNs);
    // Out of the queue, or the end of one's own turn.
    void Leave(ClientId id, uint64_t nowNs, const char* why = "left");
    // The teacher drives now, untimed, until they leave; the driver's turn ends.
    void TakeOver(ClientId teacher, const std::string& name, uint64_t nowNs);
    // The driver's turn ends (a teacher's order); the next in the queue starts.
    void EndTurn(uint64_t nowNs);
    void SetLengthNs(uint64_t ns, uint64_t nowNs);
    // Locked: a student's turn in progress ends and none starts until unlocked.
    void SetLocked(bool locked, uint64_t nowNs);
    // Ends a turn whose time is up and starts the next.
    void Tick(uint64_t nowNs);

    std::optional<ClientId> Driver() const;
    bool Drives(ClientId id) const { return driver_ && driver_->id == id; }
    bool TeacherDrives() const { return driver_ && driver_->untimed; }
    std::string DriverName() const { return driver_ ? driver_->name : std::string(); }
    // 1 for the first in the queue; 0 when not queued.
    size_t Place(ClientId id) const;
    // How long until that place's turn, if every turn ahead runs its full length.
    uint64_t WaitNs(ClientId id, uint64_t nowNs) const;
    // The driver's time left; 0 when none or untimed.
    uint64_t LeftNs(uint64_t nowNs) const;
    uint64_t LengthNs() const { return lengthNs_; }
    bool Locked() const { return locked_; }
    std::vector<std::string> QueueNames() const;

    std::vector<TurnEvent> TakeEvents();

private:
    struct Entry {
        ClientId id;
        std::string name;
        uint64_t endNs = 0;
        bool untimed = false;
    };
    void end(const char* why);
    void startNext(uint64_t nowNs);

    std::optional<Entry> driver_;
    std::deque<Entry> queue_;
    uint64_t lengthNs_ = DefaultLengthNs;
    bool locked_ = false;
    std::vector<TurnEvent> events_;
};

} // namespace web

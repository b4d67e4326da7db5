// How a host hands its queued events to a program that polls. The program
// never sees a queue of clicks, so a press and its release arriving together
// would be lost. Events are applied in order up to a button change; the rest
// wait until the program has read the mouse a few times and a moment has
// passed, so it sees the change where it happened. A button change also waits
// for the reads that finish a pass begun before the last move: the program
// reads x, y and the buttons one after another, and a move landing between
// them must not pair an old x with a new y under a press. While a button is
// held, moves wait for each other the same way, so a stroke that arrives in a
// burst keeps its corners.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/pc/emulated_pc.h"
#include "platform/pc/host.h"

namespace platform {

class InputPacing {
public:
    enum class Kind { other, move, button };

    // Applies what may be applied now of `pending`, each event through
    // `handle`; `kind_of` tells moves and button changes. True when any was.
    template <typename Event, typename KindOf, typename Handle>
    bool apply(EmulatedPC& pc, Host& host, std::deque<Event>& pending, KindOf kind_of, Handle handle) {
        bool applied = false;
        bool moved = false;
        while (!pending.empty()) {
            // A program waiting without reading the mouse (for a key, say)
            // makes none of the reads: then the moment alone holds the
            // queue, or a key behind a click would never come.
            const bool waiting = pc.program_waiting();
            const uint64_t reads = waiting ? ~uint64_t(0) : pc.mouse_status_reads();
            if (reads < hold_reads_ || host.now_us() < hold_until_us_) break;
            const Event ev = pending.front();  // `handle` may put events back in front
            const Kind kind = kind_of(ev);
            const bool stroke = kind == Kind::move && pc.mouse_buttons() != 0;
            if ((kind == Kind::button || stroke) && reads < settle_reads_) break;
            // Nor right behind a move to a waiting program, which may be
            // between its reads of x and y: the move wakes it, and its
            // reads then hold the button change as a busy program's do.
            if (kind == Kind::button && moved) break;
            pending.pop_front();
            handle(ev);
            applied = true;
            if (kind == Kind::move) {
                settle_reads_ = pc.mouse_status_reads() + move_settle_reads;
                moved = true;
            }
            // A program gone quiet under a held button (while a button change
            // held the queue) reads again once the pointer moves: one move,
            // not the whole burst behind it.
            if (stroke && waiting) break;
            if (kind == Kind::button) {
                hold_reads_ = pc.mouse_status_reads() + button_change_reads;
                hold_until_us_ = host.now_us() + button_change_us;
                break;
            }
        }
        return applied;
    }

    // Until when a button change holds the queue back.
    uint64_t hold_until_us() const { return hold_until_us_; }

private:
    static constexpr uint64_t button_change_reads = 6;   // mouse reads that must see a button change
    static constexpr uint64_t button_change_us = 15000;  // and the least time it stays
    static constexpr uint64_t move_settle_reads = 3;     // reads of one main-loop pass: x, y, buttons

    uint64_t hold_reads_ = 0;    // status reads to serve before the next event
    uint64_t hold_until_us_ = 0;
    uint64_t settle_reads_ = 0;  // reads to serve after a move before a button change
};

}  // namespace platform

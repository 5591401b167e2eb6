// A team of threads for passes that must all finish before the next one
// begins (the steps of a tridiagonal reduction, the products of a matrix
// and a vector): a pass is cut into a fixed number of shares, one a thread,
// and share s always goes to thread s when that thread is ready for it, so
// that the rows a share works on stay in that thread's cache from pass to
// pass. A share whose thread has not yet come to it (on a machine busy with
// other work, a thread can wait milliseconds for a core) is taken by a
// thread that has finished its own, the calling thread first, so no pass
// waits for a thread that is not running. The figures of a share must not
// depend on the thread that computes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace calc {

class ThreadTeam {
  public:
    // `shares` shares a pass (at least 1), and as many threads, the calling
    // thread included, as the system gives up to that.
    explicit ThreadTeam(std::size_t shares)
        : shares_(shares > 0 ? shares : 1), claims_(std::make_unique<std::atomic<std::uint32_t>[]>(shares_)) {
        for (std::size_t s = 0; s < shares_; ++s)
            claims_[s].store(0, std::memory_order_relaxed);
        for (std::size_t w = 1; w < shares_; ++w) {
            try {
                threads_.emplace_back([this, w] { loop(w); });
            } catch (const std::system_error&) {
                break; // the threads already started take the other shares
            }
        }
    }
    ~ThreadTeam() {
        stopping_.store(true, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    std::size_t shares() const { return shares_; }

    // Runs work(s) once for every share s = 0..shares()-1 and returns when
    // all are done. work must not throw.
    template <class Work> void run(const Work& work) {
        if (threads_.empty()) {
            for (std::size_t s = 0; s < shares_; ++s)
                work(s);
            return;
        }
        work_.store(&work, std::memory_order_relaxed);
        call_.store([](const void* f, std::size_t s) { (*static_cast<const Work*>(f))(s); },
                    std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        const std::uint32_t pass = generation_.load(std::memory_order_relaxed) + 1;
        generation_.store(pass, std::memory_order_release);
        generation_.notify_all();
        take(0, pass);
        for (std::size_t done; (done = done_.load(std::memory_order_acquire)) != shares_;)
            if (!spinUntil([&] { return done_.load(std::memory_order_acquire) != done; }))
                done_.wait(done, std::memory_order_acquire);
    }

  private:
    // Spins of a waiting thread before it sleeps: the gap between two
    // passes is a few microseconds, far less than a sleep and a wake.
    static constexpr int SpinRounds = 4096;

    static void pauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
    template <class Done> static bool spinUntil(const Done& done) {
        for (int k = 0; k < SpinRounds; ++k) {
            if (done())
                return true;
            pauseBriefly();
        }
        return done();
    }

    // Thread w's own share, then any other still untaken, of pass `pass`. A
    // share is taken by moving its mark from the pass before to this one, so
    // a thread that comes late to a pass already over takes nothing.
    void take(std::size_t w, std::uint32_t pass) {
        for (std::size_t k = 0; k < shares_; ++k) {
            const std::size_t s = (w + k) % shares_;
            std::uint32_t expected = pass - 1;
            if (claims_[s].load(std::memory_order_relaxed) != expected ||
                !claims_[s].compare_exchange_strong(expected, pass, std::memory_order_acq_rel))
                continue;
            // The pass cannot end before this share is done: its work is
            // still the one published with it.
            call_.load(std::memory_order_relaxed)(work_.load(std::memory_order_relaxed), s);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == shares_)
                done_.notify_one();
        }
    }
    void loop(std::size_t w) {
        std::uint32_t seen = 0;
        for (;;) {
            std::uint32_t now = 0;
            while ((now = generation_.load(std::memory_order_acquire)) == seen)
                if (!spinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; }))
                    generation_.wait(seen, std::memory_order_acquire);
            seen = now;
            if (stopping_.load(std::memory_order_relaxed))
                return;
            take(w, now);
        }
    }

    const std::size_t shares_;
    std::unique_ptr<std::atomic<std::uint32_t>[]> claims_; // the last pass that took each share
    std::vector<std::thread> threads_;
    std::atomic<std::uint32_t> generation_{0}; // the pass under way
    std::atomic<std::size_t> done_{0};         // its shares done
    std::atomic<const void*> work_{nullptr};
    std::atomic<void (*)(const void*, std::size_t)> call_{nullptr};
    std::atomic<bool> stopping_{false};
};

} // namespace calc

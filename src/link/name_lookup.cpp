#include "link/name_lookup.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm54 {

namespace {

constexpr int kSliceMs = 20;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

addrinfo StreamHints(int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

LookupOutcome Outcome(int gai, addrinfo* found)
{
    LookupOutcome outcome;
    if (gai != 0) {
        const bool missing = gai == EAI_NONAME || gai == EAI_FAIL
#ifdef EAI_NODATA
                             || gai == EAI_NODATA
#endif
            ;
        // EAI_AGAIN: the name servers gave up before our limit did; the name did not resolve.
        outcome.Status = missing || gai == EAI_AGAIN ? LookupStatus::NoSuchName : LookupStatus::Failed;
        outcome.Detail = ::gai_strerror(gai);
        return outcome;
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_addr == nullptr || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        NetAddress address;
        address.Family = a->ai_family;
        address.SockType = a->ai_socktype;
        address.Protocol = a->ai_protocol;
        address.Length = a->ai_addrlen;
        std::memcpy(&address.Address, a->ai_addr, a->ai_addrlen);
        outcome.Addresses.push_back(address);
    }
    outcome.Status = outcome.Addresses.empty() ? LookupStatus::NoSuchName : LookupStatus::Found;
    if (outcome.Addresses.empty()) outcome.Detail = "no address";
    return outcome;
}

LookupOutcome Run(const LookupFunction& lookup, const std::string& host, const std::string& service, int flags)
{
    const addrinfo hints = StreamHints(flags);
    addrinfo* found = nullptr;
    const int gai = lookup(host.c_str(), service.c_str(), &hints, &found);
    LookupOutcome outcome = Outcome(gai, found);
    if (gai == 0 && found != nullptr) ::freeaddrinfo(found);
    return outcome;
}

// What the lookup thread and its waiter share; whichever lets go last frees it.
struct Pending {
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
    LookupOutcome Result;
};

}  // namespace

LookupOutcome LookUpHost(const std::string& host, const std::string& service, const LookupWait& wait,
                         const LookupFunction& lookup)
{
    // An address in digits needs no name service.
    LookupOutcome numeric = Run(::getaddrinfo, host, service, AI_NUMERICHOST | AI_NUMERICSERV);
    if (numeric.Status == LookupStatus::Found) return numeric;

    auto pending = std::make_shared<Pending>();
    try {
        std::thread([pending, lookup, host, service] {
            LookupOutcome result = Run(lookup, host, service, AI_NUMERICSERV);
            const std::lock_guard<std::mutex> hold(pending->Mutex);
            pending->Result = std::move(result);
            pending->Done = true;
            pending->Ended.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        LookupOutcome failed;
        failed.Detail = e.what();
        return failed;
    }
    std::unique_lock<std::mutex> hold(pending->Mutex);
    while (!pending->Done) {
        const int64_t left = wait.DeadlineMs - NowMs();
        if (left <= 0) return LookupOutcome{LookupStatus::TimedOut, {}, {}};
        pending->Ended.wait_for(hold, std::chrono::milliseconds(std::min<int64_t>(kSliceMs, left)));
        if (pending->Done) break;
        hold.unlock();
        if (wait.PumpEvents) wait.PumpEvents();
        const bool cancelled = wait.Cancelled && wait.Cancelled();
        hold.lock();
        if (cancelled && !pending->Done) return LookupOutcome{LookupStatus::Cancelled, {}, {}};
    }
    return std::move(pending->Result);
}

}  // namespace qm54

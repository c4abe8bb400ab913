/*
 * Sends one ICMP echo and times its reply, blocking in PingNow or in the background through
 * Pinger. Pinger gives each ping an id, keeps the callback on its own side and queues the job for
 * one worker thread. The worker runs PingNow and leaves the result in a second queue, which Poll
 * empties and matches to callbacks by id. The two queues share a mutex, but the callback map has
 * no lock, so Pinger's methods belong on one thread.
 */
#include "platform/net/ping.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace rc {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPayloadBytes = 16;
constexpr std::chrono::milliseconds kMaxTimeout{30000};

// Closing in the destructor covers each early return in PingNow.
struct Socket {
  int fd = -1;
  bool raw = false;  // raw sockets see every ICMP packet with its IP header
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// The last two codes mean the kernel does not offer that kind of socket, which counts as not
// permitted as well.
bool IsPermissionError(int error) {
  return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == ESOCKTNOSUPPORT;
}

// Opens a datagram ICMP socket, else a raw one. The error is set when neither opens.
PingResult OpenSocket(Socket& socket) {
  socket.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  // kReply only means "opened" here; PingNow tests for it before it goes on.
  if (socket.fd >= 0) return {.status = PingStatus::kReply};
  // Saved now because the next socket call may overwrite errno.
  const int datagram_error = errno;
  socket.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  socket.raw = true;
  if (socket.fd >= 0) return {.status = PingStatus::kReply};
  const int raw_error = errno;
  // Both attempts must fail for lack of permission. EACCES followed by EMFILE is reported as
  // kFailed, with the raw socket's error.
  if (IsPermissionError(datagram_error) && IsPermissionError(raw_error)) {
    return {.status = PingStatus::kNotPermitted,
            .error = fmt::format("ICMP sockets not permitted (datagram: {}; raw: {})",
                                 std::strerror(datagram_error), std::strerror(raw_error))};
  }
  return {.status = PingStatus::kFailed,
          .error = fmt::format("cannot open an ICMP socket: {}", std::strerror(raw_error))};
}

// Adds big-endian 16-bit words, folds the carries back in and inverts. Bytes ff ff 00 02 sum to
// 0x10001, fold to 0x0002 and give 0xfffd.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) sum += (data[i] << 8) | data[i + 1];
  // An odd last byte is the high half of a word whose low half is zero.
  if (size % 2) sum += data[size - 1] << 8;
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::vector<std::uint8_t> EchoRequest(std::uint16_t id, std::uint16_t sequence) {
  std::vector<std::uint8_t> packet(8 + kPayloadBytes, 0);
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<std::uint8_t>(id >> 8);
  packet[5] = static_cast<std::uint8_t>(id);
  packet[6] = static_cast<std::uint8_t>(sequence >> 8);
  packet[7] = static_cast<std::uint8_t>(sequence);
  for (std::size_t i = 0; i < kPayloadBytes; ++i) packet[8 + i] = static_cast<std::uint8_t>(i);
  // The sum is taken while its own two bytes are still zero, then stored high byte first, so any
  // change to the packet must come before this.
  const std::uint16_t sum = Checksum(packet.data(), packet.size());
  packet[2] = static_cast<std::uint8_t>(sum >> 8);
  packet[3] = static_cast<std::uint8_t>(sum);
  return packet;
}

// True when `packet` is the reply to our echo. The kernel rewrites the id of datagram
// sockets and delivers them only their own replies, so only raw sockets check the id.
bool IsOurReply(const Socket& socket, const std::uint8_t* packet, std::size_t size,
                std::uint16_t id, std::uint16_t sequence) {
  if (socket.raw) {
    if (size < 20) return false;
    // The low four bits give the IP header length in 32-bit words: 5 means 20 bytes, more when
    // there are options.
    const std::size_t header = (packet[0] & 0x0f) * 4u;
    if (size < header + 8) return false;
    packet += header;
    size -= header;
  }
  if (size < 8 || packet[0] != ICMP_ECHOREPLY) return false;
  const std::uint16_t reply_id = static_cast<std::uint16_t>((packet[4] << 8) | packet[5]);
  const std::uint16_t reply_sequence = static_cast<std::uint16_t>((packet[6] << 8) | packet[7]);
  return reply_sequence == sequence && (!socket.raw || reply_id == id);
}

// Reads packets until one matches. The time left is worked out afresh on each pass, so unrelated
// traffic cannot stretch the wait.
PingResult AwaitReply(const Socket& socket, const sockaddr_in& target, Clock::time_point sent,
                      std::chrono::milliseconds timeout, std::uint16_t id, std::uint16_t sequence) {
  const auto deadline = sent + timeout;
  std::uint8_t buffer[1500];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return {.status = PingStatus::kTimedOut, .error = "no reply in time"};
    pollfd waiting{.fd = socket.fd, .events = POLLIN, .revents = 0};
    // The cast above dropped the fraction, so one millisecond is added: with 3.7 ms left, poll
    // waits up to 4 and the next pass finds the deadline gone.
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    // No status is given, so the default kFailed of PingResult stands, as in the other returns
    // that set only an error.
    if (ready < 0) return {.error = fmt::format("poll: {}", std::strerror(errno))};
    if (ready == 0) continue;
    sockaddr_in from{};
    socklen_t from_size = sizeof(from);
    const ssize_t n = ::recvfrom(socket.fd, buffer, sizeof(buffer), 0,
                                 reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return {.error = fmt::format("recvfrom: {}", std::strerror(errno))};
    // A raw socket also receives ICMP from other hosts.
    if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
    if (!IsOurReply(socket, buffer, static_cast<std::size_t>(n), id, sequence)) continue;
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - sent;
    return {.status = PingStatus::kReply, .round_trip_ms = elapsed.count()};
  }
}

}  // namespace

const char* PingStatusName(PingStatus status) {
  switch (status) {
    case PingStatus::kReply:
      return "reply";
    case PingStatus::kTimedOut:
      return "timed out";
    case PingStatus::kNotPermitted:
      return "not permitted";
    case PingStatus::kFailed:
      return "failed";
  }
  return "failed";
}

PingResult PingNow(const std::string& ipv4_address, std::chrono::milliseconds timeout) {
  // Zero and negative time-outs become 1 ms. The upper bound also keeps the int cast in AwaitReply
  // in range and limits how long ~Worker can block.
  timeout = std::clamp(timeout, std::chrono::milliseconds(1), kMaxTimeout);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  if (::inet_pton(AF_INET, ipv4_address.c_str(), &target.sin_addr) != 1) {
    return {.error = fmt::format("\"{}\" is not an IPv4 address", ipv4_address)};
  }
  Socket socket;
  if (PingResult opened = OpenSocket(socket); opened.status != PingStatus::kReply) return opened;
  // One generator per thread, so concurrent callers need no lock.
  thread_local std::mt19937 random{std::random_device{}()};
  const auto id = static_cast<std::uint16_t>(random());
  const auto sequence = static_cast<std::uint16_t>(random());
  const std::vector<std::uint8_t> packet = EchoRequest(id, sequence);
  // Taken before sending, so a fast reply cannot precede the start time.
  const auto sent = Clock::now();
  if (::sendto(socket.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&target),
               sizeof(target)) < 0) {
    return {.error = fmt::format("sendto {}: {}", ipv4_address, std::strerror(errno))};
  }
  return AwaitReply(socket, target, sent, timeout, id, sequence);
}

// One thread that runs pings one after another.
class Pinger::Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  // Run tests stopping_ before it takes a job, so queued pings are dropped and only the current
  // one finishes. The lock must be released before join, because Run needs it to return.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  struct Job {
    std::uint64_t id;
    std::string address;
    std::chrono::milliseconds timeout;
  };

  void Add(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
  }
  std::vector<std::pair<std::uint64_t, PingResult>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // The predicate covers spurious wake-ups and jobs added before the wait began.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      // The ping can block for up to 30 seconds; holding the lock would stall Add and TakeFinished
      // on the main loop.
      lock.unlock();
      PingResult result = PingNow(job.address, job.timeout);
      lock.lock();
      finished_.emplace_back(job.id, std::move(result));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::deque<Job> jobs_;
  std::vector<std::pair<std::uint64_t, PingResult>> finished_;
  std::thread thread_;  // last: starts after the members it uses
};

Pinger::Pinger() : worker_(std::make_unique<Worker>()) {}

// Defined here because unique_ptr needs the complete Worker to delete it.
Pinger::~Pinger() = default;

// The time-out starts when the worker reaches the job, not now: the third of three unanswered
// 5-second pings ends after about 15 seconds.
std::uint64_t Pinger::Ping(std::string ipv4_address, std::chrono::milliseconds timeout,
                           PingCallback done) {
  const std::uint64_t id = ++last_id_;
  callbacks_[id] = std::move(done);
  worker_->Add({id, std::move(ipv4_address), timeout});
  return id;
}

int Pinger::Poll() {
  int delivered = 0;
  for (auto& [id, result] : worker_->TakeFinished()) {
    const auto it = callbacks_.find(id);
    // The ping was cancelled, so its result is dropped uncounted.
    if (it == callbacks_.end()) continue;
    // Moved out and erased before the call, so the callback may itself start or cancel pings and
    // Pending no longer counts this one.
    PingCallback done = std::move(it->second);
    callbacks_.erase(it);
    if (done) done(result);
    ++delivered;
  }
  return delivered;
}

// Polls before it looks at the clock, so a bound of zero still delivers what is ready. Cancelled
// pings are not waited for.
bool Pinger::PollUntilIdle(std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  while (Pending() > 0) {
    Poll();
    if (Pending() == 0) break;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace rc

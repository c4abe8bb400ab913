/*
 * Runs a background thread that accepts a connection, reads the request head, looks its path up
 * and writes the scripted answer back. Tests call Route and Hits from their own thread while it
 * runs; one mutex guards the two maps both sides use. An atomic flag, polled by the thread, ends
 * it.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: each path answers with a
// scripted response (status, content type, body, extra headers, a delay
// before the body, or a declared length longer than the body sent, which
// truncates it). One connection at a time, closed after each answer; it
// stops when destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace roadcrew::test {

// Tests fill this by position in braces, so the order of the fields matters.
struct ScriptedResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int delayMs = 0;                            // before the body is sent
  std::optional<std::size_t> declaredLength;  // Content-Length to claim
};

class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    // The port was left at 0, which makes the system pick a free one; this reads back which.
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket and the port are ready for use.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stopping_ = true;
    // Joins before closing, so the thread never polls a closed descriptor.
    thread_.join();
    ::close(listener_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void Route(const std::string& path, ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
  }
  // Counts requests for paths without a route too, and gives 0 for a path never asked for.
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  void Serve() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms limit bounds how long an idle server takes to notice the stop flag.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Answer(client);
      ::close(client);
    }
  }

  void Answer(int client) {
    std::string request;
    char buffer[4096];
    // Gathers a head that arrives in pieces, up to its blank line. A client silent for a second is
    // dropped without an answer or a hit.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) return;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /feed.json HTTP/1.1" start is 4, and the path runs up to the next space.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    ScriptedResponse response{404, "text/plain", "not found"};
    {
      // Held only while the response is copied, so a slow answer does not block Route or Hits.
      std::lock_guard lock(mutex_);
      ++hits_[path];
      if (auto it = routes_.find(path); it != routes_.end()) response = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Scripted\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " +
            std::to_string(response.declaredLength.value_or(response.body.size())) + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    // The head goes out before the delay, so a client sees the status and then waits for the body.
    Send(client, head);
    // Sleeps in short steps so a stopping server does not hold its test up.
    for (int waited = 0; waited < response.delayMs && !stopping_; waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Send(client, response.body);
  }

  static void Send(int client, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
      // hung up into an error return; otherwise SIGPIPE would end the test process.
      const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, ScriptedResponse> routes_;
  std::map<std::string, int> hits_;
  std::thread thread_;
};

}  // namespace roadcrew::test

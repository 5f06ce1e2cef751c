#pragma once
// A small HTTP server on loopback for the fetch tests: each path answers with a body, an error,
// a redirect, or never (holds the connection open until the server stops).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class HttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string location;  ///< a redirect's target (status 302)
        bool never = false;    ///< accepts the request and never answers
    };

    HttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel for a free port, so parallel tests don't collide; getsockname
        // below reads back the one chosen.
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("cannot listen on loopback");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepter_ = std::thread([this] { acceptLoop(); });
    }
    ~HttpServer() {
        // The order matters: the flag ends the accept loop, and once that thread is joined
        // workers_ can no longer grow, so it can be walked without a lock.
        stop_ = true;
        accepter_.join();
        for (auto& t : workers_) t.join();
        ::close(fd_);
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void route(const std::string& path, Route r) {
        std::lock_guard lock(m_);
        routes_[path] = std::move(r);
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    [[nodiscard]] int requests() const { return requests_; }
    /// Waits until `n` requests have been read (the signal a test waits on, rather than a pause);
    /// false after `max`, which only ends a run that hangs.
    bool waitForRequests(int n, std::chrono::milliseconds max = std::chrono::seconds(60)) {
        std::unique_lock lock(m_);
        return seen_.wait_for(lock, max, [&] { return requests_ >= n; });
    }

    /// A loopback address where nothing listens (a port just bound and closed again).
    static std::string refusedUrl() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        ::close(s);
        // Without a port of its own the address would be refused for another reason.
        if (!bound) throw std::runtime_error("no loopback port to close again");
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/list.xml";
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            workers_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard lock(m_);
            ++requests_;
        }
        seen_.notify_all();
        const std::size_t sp = req.find(' '), sp2 = req.find(' ', sp + 1);
        const std::string path = sp == std::string::npos ? "" : req.substr(sp + 1, sp2 - sp - 1);
        Route r;
        {
            std::lock_guard lock(m_);
            auto it = routes_.find(path);
            r = it == routes_.end() ? Route{404, "not here"} : it->second;
        }
        if (r.never) {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::string head = "HTTP/1.1 " + std::to_string(r.status) +
                " X\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
            if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
            const std::string all = head + "\r\n" + r.body;
            std::size_t sent = 0;
            while (sent < all.size()) {
                const ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
        ::close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex m_;
    std::condition_variable seen_;
    std::map<std::string, Route> routes_;
    std::thread accepter_;
    std::vector<std::thread> workers_;
};

}  // namespace testing_support

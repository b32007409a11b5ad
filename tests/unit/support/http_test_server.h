/*
 * Serves canned HTTP replies from an ephemeral loopback port. The constructor binds and listens,
 * then starts a thread whose serve loop polls for connections and passes each one to handle.
 * handle reads the request head, records its path and User-Agent under the mutex, asks the handler
 * for an HttpReply and writes that reply in its mode. The atomic m_stop is the only way to end the
 * thread: every wait and send loop checks it, so the destructor's set-then-join returns within
 * about one 20 ms poll slice.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the download tests: one connection at a
// time, on its own thread, answering each GET through a handler. It can also stall,
// cut a body short or send without end, which a real client must survive.

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tsumugi::test {

// Nothing a test downloads may leave the machine, whatever proxy the environment names.
inline void clearProxyEnvironment() {
    // Both spellings are cleared because clients read either. Setting no_proxy to "*" tells
    // clients that honour it to go direct for every host.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    setenv("no_proxy", "*", 1);
}

struct HttpReply {
    enum class Mode {
        Complete,         // status, Content-Length and the whole body
        Stall,            // reads the request and never answers
        CutWithLength,    // announces the whole body, sends half, closes
        CutWithoutLength, // no Content-Length; sends the body given and closes
        Endless,          // no Content-Length; sends until the client goes away
    };
    int status = 200;
    std::string body;
    Mode mode = Mode::Complete;
    std::map<std::string, std::string> headers;

    static HttpReply notFound() {
        return {404, "<html><body>Not Found</body></html>\r\n", Mode::Complete, {}};
    }
};

class HttpTestServer {
public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    explicit HttpTestServer(Handler handler) : m_handler(std::move(handler)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0)
            throw std::runtime_error("socket");
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, which getsockname then reads back into
        // m_port, so no fixed port is needed.
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 8) != 0)
            throw std::runtime_error("bind/listen on 127.0.0.1");
        socklen_t length = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        // The thread starts last, once the socket listens and m_port is set, so it never sees a
        // half-built server.
        m_thread = std::thread([this] { serve(); });
    }

    // m_stop ends the poll and send loops. The listening socket is closed only after join, so the
    // thread never polls a closed descriptor.
    ~HttpTestServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_port; }
    std::string hostSetting() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Request paths in arrival order.
    std::vector<std::string> paths() const {
        // Copies are returned under the lock because the server thread appends while a test reads.
        std::lock_guard lock(m_mutex);
        return m_paths;
    }
    std::vector<std::string> userAgents() const {
        std::lock_guard lock(m_mutex);
        return m_userAgents;
    }

private:
    // Waits for fd to become readable, giving up when the server stops.
    bool waitReadable(int fd) const {
        // Polls in 20 ms slices so that a stop is seen within one slice. poll also counts a
        // hang-up as an event, so true can mean the next recv returns 0.
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 20);
            if (r > 0)
                return true;
            if (r < 0)
                return false;
        }
        return false;
    }

    // Loops over partial sends. MSG_NOSIGNAL turns a vanished client into an error return instead
    // of a SIGPIPE that would end the test program.
    bool sendAll(int fd, const std::string& data) const {
        std::size_t sent = 0;
        while (sent < data.size() && !m_stop) {
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return sent == data.size();
    }

    static std::string reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        default:
            return "Status";
        }
    }

    // A failed accept is skipped. Each client is answered and closed before the next accept, so
    // requests are served strictly one after another.
    void serve() {
        while (waitReadable(m_listen)) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            handle(client);
            ::close(client);
        }
    }

    void handle(int client) {
        std::string request;
        char buffer[4096];
        // Reads until the blank line that ends the head; any request body is ignored. A client
        // that closes, or a stop, leaves without anything being recorded.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!waitReadable(client))
                return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // The path lies between the first two spaces of the request line: "GET /a.html HTTP/1.1"
        // gives "/a.html".
        const std::size_t pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        std::string agent;
        // Matches only this exact spelling with one space; 14 is the length of "\r\nUser-Agent: ".
        // When the header is absent an empty agent is recorded, so paths() and userAgents() pair
        // by index.
        if (std::size_t ua = request.find("\r\nUser-Agent: "); ua != std::string::npos) {
            ua += 14;
            agent = request.substr(ua, request.find("\r\n", ua) - ua);
        }
        {
            std::lock_guard lock(m_mutex);
            m_paths.push_back(path);
            m_userAgents.push_back(agent);
        }

        const HttpReply reply = m_handler(path);
        if (reply.mode == HttpReply::Mode::Stall) {
            // Hold the connection open until the client gives up.
            while (waitReadable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        head += "Content-Type: text/html; charset=Shift_JIS\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        // CutWithLength announces the whole size and then sends half, so a 10-byte body is
        // announced as 10 and only 5 bytes arrive. The modes without a length end the body by
        // closing.
        const bool withLength =
            reply.mode == HttpReply::Mode::Complete || reply.mode == HttpReply::Mode::CutWithLength;
        if (withLength)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "\r\n";
        if (!sendAll(client, head))
            return;
        switch (reply.mode) {
        case HttpReply::Mode::Complete:
        case HttpReply::Mode::CutWithoutLength:
            sendAll(client, reply.body);
            break;
        case HttpReply::Mode::CutWithLength:
            sendAll(client, reply.body.substr(0, reply.body.size() / 2));
            break;
        // Ignores the given body and sends 16384-byte runs of 'x' until a send fails or the server
        // stops.
        case HttpReply::Mode::Endless: {
            const std::string chunk(16384, 'x');
            while (sendAll(client, chunk)) {
            }
            break;
        }
        case HttpReply::Mode::Stall:
            break;
        }
        ::shutdown(client, SHUT_WR);
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_userAgents;
};

} // namespace tsumugi::test

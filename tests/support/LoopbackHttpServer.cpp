#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace testsupport {

namespace {

// Loops because send may take only part of the buffer; MSG_NOSIGNAL turns a write to a closed peer
// into an error return instead of a SIGPIPE.
bool sendAll(int socket, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// Gives the reason phrase for the status line; any status not listed gets "Status".
const char* reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    // On any failure the constructor returns early and no accept thread is started.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back into address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_listenSocket = fd;
    m_port = ntohs(address.sin_port);
    // The thread starts last, once the socket and port it uses are set.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::route(const std::string& path, HttpReply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second route for the same path replaces the first. The lock lets routes change while
    // connections are being served.
    m_routes[path] = std::move(reply);
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy of the request targets, query strings included, in the order the requests
    // were handled.
    return m_requests;
}

size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void LoopbackHttpServer::stop()
{
    // exchange makes every call after the first return at once, so the destructor can follow an
    // explicit stop.
    if (m_stopping.exchange(true))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Shutting the sockets down makes pending recv calls return and makes further sends fail,
        // so connection threads finish quickly.
        for (int socket : m_openSockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    // Wakes any serve thread sleeping in pause, which then reports the stop.
    m_wake.notify_all();
    // The accept thread is joined first, so no connection thread can be added after the list is
    // taken below.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The threads are joined outside the lock, because each serve takes m_mutex before it
        // ends.
        connections.swap(m_connections);
    }
    for (std::thread& thread : connections)
        thread.join();
    if (m_listenSocket >= 0)
        ::close(m_listenSocket);
    m_listenSocket = -1;
}

bool LoopbackHttpServer::pause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns true when the full time passed and false when stop came first.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping.load(); });
}

void LoopbackHttpServer::acceptLoop()
{
    while (!m_stopping.load()) {
        pollfd waiting{m_listenSocket, POLLIN, 0};
        // The 20 ms timeout makes the loop check m_stopping again regularly.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int socket = ::accept4(m_listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        // This check runs under the same lock stop takes, so no connection is added once stopping
        // has begun.
        if (m_stopping.load()) {
            ::close(socket);
            break;
        }
        m_openSockets.push_back(socket);
        m_connections.emplace_back([this, socket] { serve(socket); });
    }
}

void LoopbackHttpServer::serve(int socket)
{
    // One request per connection: read up to the blank line (a bounded header block).
    std::string request;
    char buffer[4096];
    // Reading stops at the blank line that ends the headers, at 16384 bytes, or on stop; a request
    // body is never read.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && !m_stopping.load()) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        // A return of zero or less means the peer closed or the read failed, so the request is
        // handled with what has arrived.
        if (got <= 0)
            break;
        request.append(buffer, size_t(got));
    }
    std::string target;
    // From "GET /x?y HTTP/1.1" the target is "/x?y". Without two spaces the target stays empty and
    // the path is "".
    size_t firstSpace = request.find(' ');
    size_t secondSpace = firstSpace == std::string::npos ? std::string::npos : request.find(' ', firstSpace + 1);
    if (secondSpace != std::string::npos)
        target = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::string path = target.substr(0, target.find('?'));

    HttpReply reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The target is logged before any delay, so requestCount already includes replies that are
        // still waiting.
        m_requests.push_back(target);
        auto found = m_routes.find(path);
        if (found != m_routes.end()) {
            reply = found->second;
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
    }

    // A stop during the delay sets ok to false, and nothing is sent.
    bool ok = reply.delayMilliseconds <= 0 || pause(reply.delayMilliseconds);
    // A raw reply sends no status line or headers, only the body and generated bytes.
    if (ok && !reply.raw) {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
        head += "Content-Type: " + reply.contentType + "\r\n";
        if (!reply.omitContentLength)
            head += "Content-Length: " + std::to_string(reply.body.size() + reply.generatedBytes) + "\r\n";
        for (const std::string& header : reply.headers)
            head += header + "\r\n";
        head += "Connection: close\r\n\r\n";
        ok = sendAll(socket, head.data(), head.size());
    }
    // A chunkBytes of 0 sends the body in one piece; the max with 1 keeps the step non-zero.
    size_t step = reply.chunkBytes ? reply.chunkBytes : std::max<size_t>(reply.body.size(), 1);
    for (size_t offset = 0; ok && offset < reply.body.size(); offset += step) {
        if (offset > 0 && reply.chunkPauseMilliseconds > 0)
            ok = pause(reply.chunkPauseMilliseconds);
        if (ok)
            ok = sendAll(socket, reply.body.data() + offset, std::min(step, reply.body.size() - offset));
    }
    // Filler of 'x' follows the body, 64 KiB per send: 100000 generated bytes go out as 65536 and
    // then 34464.
    std::string piece(65536, 'x');
    for (size_t sent = 0; ok && sent < reply.generatedBytes && !m_stopping.load(); sent += piece.size())
        ok = sendAll(socket, piece.data(), std::min(piece.size(), reply.generatedBytes - sent));

    ::shutdown(socket, SHUT_WR);
    // Let the client read everything before the socket goes away.
    for (int i = 0; i < 20 && !m_stopping.load(); i++) {
        // After the half-close, the loop waits up to 20 polls of 50 ms for the client to close its
        // side.
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 50) > 0 && ::recv(socket, buffer, sizeof(buffer), 0) <= 0)
            break;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The descriptor is removed from the list and closed under the lock, so stop never shuts down
    // a number that has already been closed and reused.
    m_openSockets.erase(std::remove(m_openSockets.begin(), m_openSockets.end(), socket), m_openSockets.end());
    ::close(socket);
}

} // namespace testsupport

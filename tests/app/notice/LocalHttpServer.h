/*
 * Answers HTTP requests from a thread of its own, so code under test can make real connections
 * without leaving the machine. The constructor opens the socket and starts Serve(), which accepts,
 * reads and answers one connection at a time until the destructor sets the stop flag. Url() gives
 * the address to fetch, and Requests() and LastRequest() tell what arrived. The request text is
 * stored before the atomic count goes up, so for a single request it is ready once the count has
 * been seen to rise.
 */
#pragma once
// A one-answer HTTP server on 127.0.0.1 for the release-check tests: every
// request gets the same status and body, or, when silent, nothing at all
// (the connection stays open until the server goes).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ostra::testing {

class LocalHttpServer {
public:
    LocalHttpServer(int status, std::string body, bool silent = false, std::string extraHeaders = {})
        : status(status), body(std::move(body)), silent(silent), extraHeaders(std::move(extraHeaders))
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so bind takes a free one and getsockname reads back which; several
        // servers can then run side by side.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 4);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, because Serve() uses the listener and the other members at once.
        thread = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer()
    {
        // The thread is joined before the sockets are closed, as it uses both the listener and the
        // client list until it ends.
        stop = true;
        thread.join();
        for (int client : clients)
            close(client);
        close(listener);
    }

    std::string Url(const std::string& path = "/latest") const
    {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int Requests() const { return requests.load(); }
    const std::string& LastRequest() const { return lastRequest; }

private:
    void Serve()
    {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            // The wait of 10 ms lets the loop look at the stop flag; a bare accept could block for
            // ever and the join with it.
            if (poll(&p, 1, 10) <= 0)
                continue;
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0)
                continue;
            // Connections stay open until the destructor, even after an answer, so the client
            // finds the end of the body by Content-Length.
            clients.push_back(client);
            std::string request = ReadRequest(client);
            if (stop)
                break;
            lastRequest = request;
            requests++;
            // A silent server has already counted the request, so a test can wait for its arrival.
            if (silent)
                continue;
            const std::string answer = "HTTP/1.1 " + std::to_string(status) + " X\r\n" + extraHeaders +
                                       "Content-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            // send may take only part of the answer, so the loop goes on from where it stopped.
            // With MSG_NOSIGNAL a client that has gone gives an error here and no signal that
            // would end the test program.
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
        }
    }

    std::string ReadRequest(int client)
    {
        std::string request;
        char buffer[1024];
        // Reads up to the blank line that ends the headers. The whole text is searched each time,
        // so an end mark split over two reads is still found.
        while (!stop && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        return request;
    }

    int status;
    std::string body;
    bool silent;
    // Complete header lines, each with its own \r\n, since they are placed directly before
    // Content-Length.
    std::string extraHeaders;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    std::string lastRequest;
    std::vector<int> clients;
    std::thread thread;
};

} // namespace ostra::testing

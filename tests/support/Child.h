#pragma once

#include <grp.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

using ChildReport = std::map<std::string, std::string>;

namespace detail {

struct Started {
    pid_t pid = -1;
    int fd = -1;
};

inline Started startChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out = body();
        for (std::size_t done = 0; done < out.size();) {
            ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

inline ChildReport finishChild(Started child) {
    if (child.pid < 0) return {{"error", "no child"}};
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(child.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(child.fd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    ChildReport out;
    if (!WIFEXITED(status)) out["error"] = "the child died";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        auto eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

}  // namespace detail

// Runs `body` in a forked child and returns the lines it reports as "name=value" pairs: for
// what must happen in another process or as another user.
inline ChildReport inChild(const std::function<std::string()>& body) {
    return detail::finishChild(detail::startChild(body));
}

// Cores this process may run on (its affinity, not the machine's count).
inline int usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Runs each body in its own forked child, at most `atOnce` at a time, and returns their
// reports in the bodies' order: for work that keeps process-wide state and so cannot share
// a process, such as whole games.
inline std::vector<ChildReport> inChildren(const std::vector<std::function<std::string()>>& bodies,
                                           int atOnce) {
    std::vector<ChildReport> out(bodies.size());
    std::deque<std::pair<std::size_t, detail::Started>> running;
    for (std::size_t next = 0; next < bodies.size() || !running.empty();) {
        if (next < bodies.size() && static_cast<int>(running.size()) < std::max(1, atOnce)) {
            running.emplace_back(next, detail::startChild(bodies[next]));
            ++next;
            continue;
        }
        auto [index, child] = running.front();
        running.pop_front();
        out[index] = detail::finishChild(child);
    }
    return out;
}

constexpr uid_t nobody = 65534;

// In a child: as root, becomes the unprivileged user so that file permissions bind; as
// anyone else they bind already. False when the switch failed.
inline bool dropPrivileges() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

}  // namespace testing_support

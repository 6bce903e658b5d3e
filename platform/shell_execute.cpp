#include "platform/shell_execute.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <thread>

#include "platform/platform.h"

extern char** environ;

namespace platform {

bool OpenWebAddress(const std::string& url) {
    const bool web = strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
    if (!web || IsHeadless()) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    // The address is one argument of the opener: no shell sees it.
    std::string arg = url;
    char opener[] = "xdg-open";
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may outlive this call: reap it when it ends, not left a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace platform

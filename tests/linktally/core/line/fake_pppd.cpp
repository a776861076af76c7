// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for pppd where the kernel has no PPP: started as
// "pppd call NAME ...", it "dials" for a moment (FAKE_PPPD_DIAL_MS, default
// 1000 ms), then creates its own TUN interface (FAKE_PPPD_IFNAME, default
// ppp0), brings it up and holds it until SIGTERM, SIGINT or SIGHUP. The
// interface belongs to the process, so it goes away when the process ends,
// as pppd's does. Run it inside a network namespace of its own.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "pppd (test stand-in): %s: %s\n", what, std::strerror(errno));
    return 1;
}

long dialMilliseconds() {
    const char* text = std::getenv("FAKE_PPPD_DIAL_MS");
    return text ? std::strtol(text, nullptr, 10) : 1000;
}

const char* interfaceName() {
    const char* name = std::getenv("FAKE_PPPD_IFNAME");
    return name && *name ? name : "ppp0";
}

// True when a hang-up signal arrived within the time given.
bool hangUpWithin(const sigset_t& signals, long milliseconds) {
    const timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    return sigtimedwait(&signals, nullptr, &wait) > 0;
}

} // namespace

int main() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, s);
    sigprocmask(SIG_BLOCK, &signals, nullptr);

    if (hangUpWithin(signals, dialMilliseconds()))
        return 0; // hung up while dialling

    const int tun = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (tun < 0)
        return fail("open /dev/net/tun");
    ifreq request{};
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::strncpy(request.ifr_name, interfaceName(), IFNAMSIZ - 1);
    if (ioctl(tun, TUNSETIFF, &request) < 0)
        return fail("TUNSETIFF");

    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        return fail("socket");
    if (ioctl(control, SIOCGIFFLAGS, &request) < 0)
        return fail("SIOCGIFFLAGS");
    request.ifr_flags |= IFF_UP;
    if (ioctl(control, SIOCSIFFLAGS, &request) < 0)
        return fail("SIOCSIFFLAGS");
    std::printf("connected on %s\n", request.ifr_name);
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}

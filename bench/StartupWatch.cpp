// Times a program's start-up as a player sees it, from the moment it is started to the moment its
// first window is on screen: mapped on the X server, and then first drawn into. The watcher
// listens on the root window and asks the server's DAMAGE extension to report the first drawing
// into each new window of the program, so the program under test needs no hook of its own and a
// minimal Qt program is timed in exactly the same way beside it. Prints both times in
// microseconds ("MAPPED PAINTED") and stops the program.
//
// A window manager makes windows of its own (the frames it puts the program's windows in) and
// draws into them; those are told apart by their X resource ids, which the server hands out in one
// block per connection: windows from a block that was in use before the program started are not
// the program's. So the times are the program's own, with or without a window manager.
//
//   startup_watch PROGRAM [ARGUMENTS...]      (DISPLAY names the X server to use)
#include <poll.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(30);

// The two DAMAGE requests needed, written out by hand, so that the xcb binding of the extension
// need not be installed. xcb fills in the first four bytes of each (opcodes and length).
xcb_extension_t damageExtension = {"DAMAGE", 0};
constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kReportNonEmpty = 3;  // one event as soon as anything is drawn

struct DamageQueryVersionRequest {
    std::uint8_t header[4];
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
};

struct DamageCreateRequest {
    std::uint8_t header[4];
    std::uint32_t damage;
    std::uint32_t drawable;
    std::uint8_t level;
    std::uint8_t pad[3];
};

template <class Request>
unsigned Send(xcb_connection_t* connection, Request& request, std::uint8_t minorOpcode,
              bool hasReply) {
    static_assert(sizeof(Request) % 4 == 0);
    iovec parts[3] = {};  // xcb needs two spare entries in front of the request
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(Request);
    xcb_protocol_request_t protocol = {1, &damageExtension, minorOpcode, !hasReply};
    return xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &protocol);
}

// The number of DAMAGE's notify event, or -1 when the server lacks the extension.
int StartDamage(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &damageExtension);
    if (extension == nullptr || !extension->present) return -1;
    DamageQueryVersionRequest request{{}, 1, 1};
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(connection, Send(connection, request, kDamageQueryVersion, true),
                                 &error));
    if (error != nullptr) {
        std::free(error);
        return -1;
    }
    return extension->first_event;
}

// Asks for the window's first drawing and for its own map event: once a window manager has taken
// it into a frame, its mapping is no longer reported on the root window.
void WatchWindow(xcb_connection_t* connection, xcb_window_t window) {
    DamageCreateRequest request{{}, xcb_generate_id(connection), window, kReportNonEmpty, {}};
    Send(connection, request, kDamageCreate, false);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// The resource-id blocks of the clients that have windows on the screen already (the window
// manager, other programs).
std::set<std::uint32_t> BlocksInUse(xcb_connection_t* connection, xcb_window_t root,
                                    std::uint32_t idMask) {
    std::set<std::uint32_t> blocks;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) return blocks;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        blocks.insert(children[i] & ~idMask);
    std::free(tree);
    return blocks;
}

void Stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

long long Microseconds(Clock::duration elapsed) {
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    // A server that was just started may take a moment before it takes connections.
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, ConnectionDeleter> owned;
    for (int attempt = 0; attempt < 100; ++attempt) {
        owned.reset(xcb_connect(nullptr, &screenNumber));
        if (!xcb_connection_has_error(owned.get())) break;
        usleep(20000);
    }
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_watch: cannot reach the X server\n");
        return 2;
    }
    const int damageNotify = StartDamage(connection);
    if (damageNotify < 0) {
        std::fprintf(stderr, "startup_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t idMask = xcb_get_setup(connection)->resource_id_mask;

    // Listen before the program starts, so that nothing can be missed; the round trip makes sure
    // the server has taken the request.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error != nullptr) {
        std::free(error);
        std::fprintf(stderr, "startup_watch: cannot listen on the root window\n");
        return 2;
    }
    const std::set<std::uint32_t> othersBlocks = BlocksInUse(connection, root, idMask);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(argv[1], argv + 1);
        std::perror("startup_watch: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("startup_watch: fork");
        return 2;
    }

    // The block of the program's ids: that of the first new window from a block not seen before.
    std::optional<std::uint32_t> programBlock;
    const auto isProgramWindow = [&](xcb_window_t window) {
        return programBlock && (window & ~idMask) == *programBlock;
    };
    xcb_window_t mappedWindow = XCB_NONE;
    Clock::duration mappedAfter{};
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() - start < kTimeout && !xcb_connection_has_error(connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation on: the program cannot draw into it before it is
                // mapped, and by then the server has long taken these requests.
                const xcb_window_t window =
                    reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                if (!programBlock && othersBlocks.count(window & ~idMask) == 0)
                    programBlock = window & ~idMask;
                if (isProgramWindow(window)) WatchWindow(connection, window);
            } else if (type == XCB_MAP_NOTIFY && mappedWindow == XCB_NONE) {
                const xcb_window_t window =
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                if (isProgramWindow(window)) {
                    mappedWindow = window;
                    mappedAfter = Clock::now() - start;
                }
            } else if (type == damageNotify && mappedWindow != XCB_NONE) {
                // The drawable follows the event code, the level and the sequence number.
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(event);
                const std::uint32_t drawable = *reinterpret_cast<const std::uint32_t*>(bytes + 4);
                if (drawable == mappedWindow) {
                    const Clock::duration paintedAfter = Clock::now() - start;
                    std::free(event);
                    std::printf("%lld %lld\n", Microseconds(mappedAfter),
                                Microseconds(paintedAfter));
                    Stop(child);
                    return 0;
                }
            }
            std::free(event);
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "startup_watch: %s ended before it showed a window\n", argv[1]);
            return 1;
        }
        poll(&watched, 1, 50);
    }
    std::fprintf(stderr, "startup_watch: no window drawn by %s\n", argv[1]);
    Stop(child);
    return 1;
}

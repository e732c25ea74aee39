/*
 * Runs a private D-Bus daemon with a python-dbusmock process on it that answers as logind, and
 * steers that mock by running gdbus. The constructor works in a fixed order, since each step needs
 * the one before: configuration file, daemon, socket, mock, session. It stops early if the socket
 * never appears, and ok_ turns true only when the last step has answered. Locking, sleep signals
 * and counting inhibitors then all pass through call(), whose reply text is their one source of
 * results.
 */
#include "tests/e2e/harness/logind_mock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace e2e {

LogindMock::LogindMock(const std::string& folder) {
    const std::string socket = folder + "/system_bus_socket";
    const std::string config = folder + "/system-bus.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the daemon reads it.
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
           "1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>system</type><listen>unix:path="
        << socket
        << "</listen>\n"
           "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>\n"
           "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>\n"
           "</policy></busconfig>\n";
    address_ = "unix:path=" + socket;
    bus_ = Process::start({"dbus-daemon", "--nofork", "--config-file=" + config}, {},
                          folder + "/bus.out", folder + "/bus.err");
    // The chmod of the socket and the mock's connection both need the socket to exist. Returning
    // here leaves ok_ false.
    if (!Poll([&] { return access(socket.c_str(), F_OK) == 0; }, 10000)) return;
    // Clients of another uid (a compositor's, say) reach it too.
    chmod(folder.c_str(), 0755);
    chmod(socket.c_str(), 0777);
    logind_ =
        Process::start({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"},
                       env(), folder + "/logind.out", folder + "/logind.err");
    // The mock takes a while to claim its name, so CanSuspend is repeated until it says yes.
    // AddSession follows once, and any reply at all counts as success, because a failed gdbus call
    // prints nothing on stdout.
    ok_ = Poll(
              [&] {
                  return call("/org/freedesktop/login1",
                              "org.freedesktop.login1.Manager.CanSuspend", "")
                             .find("yes") != std::string::npos;
              },
              20000, 100) &&
          !call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock.AddSession",
                "c1 seat0 1000 tester true")
               .empty();
}

std::string LogindMock::call(const std::string& object, const std::string& method,
                             const std::string& args) {
    // The line is shell text, so args must arrive already quoted for the shell, as prepareForSleep
    // does with its single quotes.
    return CommandOutput("DBUS_SYSTEM_BUS_ADDRESS=" + address_ +
                         " gdbus call --system --dest org.freedesktop.login1 --object-path " +
                         object + " --method " + method + " " + args + " 2>/dev/null");
}

void LogindMock::lockSession() {
    call("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session.Lock", "");
}

void LogindMock::prepareForSleep(bool going) {
    call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock.EmitSignal",
         std::string("org.freedesktop.login1.Manager PrepareForSleep b '[<") +
             (going ? "true" : "false") + ">]'");
}

int LogindMock::sleepLocks() {
    const std::string reply =
        call("/org/freedesktop/login1", "org.freedesktop.login1.Manager.ListInhibitors", "");
    int n = 0;
    // The quotes belong to the match: 'sleep' counts, while 'shutdown:sleep' does not. An empty
    // reply gives 0.
    for (size_t at = reply.find("'sleep'"); at != std::string::npos;
         at = reply.find("'sleep'", at + 1))
        ++n;
    return n;
}

}  // namespace e2e

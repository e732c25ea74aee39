// A system bus of our own with python3-dbusmock's logind on it, standing in
// for logind, and one session, "c1": for the recipes that lock before sleep.
#pragma once

#include <map>
#include <string>

#include "tests/e2e/harness/harness.h"

namespace e2e {

class LogindMock {
public:
    // The bus's socket and the programs' output go into `folder`.
    explicit LogindMock(const std::string& folder);

    bool ok() const { return ok_; }
    // What a client of that bus needs in its environment.
    std::map<std::string, std::string> env() const {
        return {{"DBUS_SYSTEM_BUS_ADDRESS", address_}};
    }
    // gdbus's reply, empty when the call failed.
    std::string call(const std::string& object, const std::string& method, const std::string& args);
    // loginctl lock-session: logind's Lock signal of the session.
    void lockSession();
    void prepareForSleep(bool going);
    // The sleep delay locks that someone still holds.
    int sleepLocks();

private:
    std::string address_;
    Process bus_;
    Process logind_;
    bool ok_ = false;
};

}  // namespace e2e

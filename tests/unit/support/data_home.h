#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tsumugi::test {

// XDG_DATA_HOME names a folder of the test's own while this lives, so that the player's own
// files (the results store, the ledger, a refitted model) are the test's and never the
// user's running the tests; the old value comes back after.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_old = old;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (m_old)
            ::setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace tsumugi::test

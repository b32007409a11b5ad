#pragma once

#include "common/outcome.h"

#include <optional>
#include <string>

namespace tsumugi::test {

// What a step that can be refused came to: "" when it went through, else the refusal's
// message. A refusal without a message reads "?", so it never passes for success.
template <class T> std::string refusalText(const Outcome<T>& outcome) {
    if (outcome.ok())
        return {};
    return outcome.message().empty() ? std::string("?") : outcome.message();
}

// The same for a refusal kept beside a result.
inline std::string refusalText(const std::optional<Refusal>& refusal) {
    if (!refusal)
        return {};
    return refusal->message.empty() ? std::string("?") : refusal->message;
}

} // namespace tsumugi::test

// Feeds arbitrary bytes to the settings reader. tsumugi-cli writes back every value it
// read when it saves one of its own, so what is read must be written so that it reads
// back the same.

#include "common/ini_profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tsumugi::IniSections values = tsumugi::parseIniText(text);
    const tsumugi::IniSections again = tsumugi::parseIniText(tsumugi::formatIniText(values));
    if (again != values)
        std::abort();
    return 0;
}

// Feeds arbitrary bytes to the save-file reader. Whatever it accepts must survive a write and a
// second read unchanged.
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/nrbf/Reader.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)Profile::Nrbf::Read(bytes);
    const auto record = Profile::PlayerDataFormat::Read(bytes);
    if (record.Ok()) {
        const auto written = Profile::PlayerDataFormat::Write(record.Value());
        const auto again = Profile::PlayerDataFormat::Read(written);
        if (!again.Ok() || !(again.Value() == record.Value())) {
            std::abort();
        }
    }
    return 0;
}

#include "core_os/settings_store.h"

#include <cstdlib>
#include <string_view>

// Decodes the input as a binary value's letters and encodes it as bytes:
// the sizes follow the letter count, bytes survive a round trip, and
// letters from 'A' to 'P' survive one too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view letters(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> decoded = DecodeProfileBinary(letters);
    if (decoded.size() != size / 2)
        std::abort();

    bool canonical = size % 2 == 0;
    for (char c : letters)
        canonical = canonical && c >= 'A' && c <= 'P';
    if (canonical && EncodeProfileBinary(decoded) != letters)
        std::abort();

    std::string encoded = EncodeProfileBinary(std::span<const std::uint8_t>(data, size));
    if (encoded.size() != 2 * size)
        std::abort();
    std::vector<std::uint8_t> back = DecodeProfileBinary(encoded);
    if (back != std::vector<std::uint8_t>(data, data + size))
        std::abort();
    return 0;
}
